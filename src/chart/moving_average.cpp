#include "chart/moving_average.h"

std::vector<double> MovingAverage(const TSeries& series, int32_t length) {
  const int32_t count = series.Count();
  std::vector<double> average(static_cast<size_t>(count), 0.0);
  if (length < 1) return average;
  // The closes of the last `length` trading days, as a ring, and their sum.
  // The sum is kept in long double, so rounding over a long period stays
  // far below a thousandth of a cent.
  std::vector<long double> window(static_cast<size_t>(length), 0.0L);
  long double sum = 0;
  int32_t taken = 0;
  size_t next = 0;
  for (int32_t d = 0; d < count; ++d) {
    const Real48& close = series.At(d).R2;
    if (close.IsZero()) continue;
    const long double value = close;
    if (taken == length) sum -= window[next];
    window[next] = value;
    sum += value;
    next = (next + 1) % window.size();
    if (taken < length) ++taken;
    if (taken == length) average[static_cast<size_t>(d)] = static_cast<double>(sum / length);
  }
  return average;
}
