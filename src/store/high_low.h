// A company's high and low of a day (fields 4 and 5 of its line), kept
// beside its series for the chart's bars and candles: the series' points
// hold the open, close and volume the documented reader gives, and their
// stored layout has no room for more.
#pragma once

#include <cstdint>
#include <vector>

struct THighLow {
  int32_t High = 0;  // thousandths of a dollar; 0: none
  int32_t Low = 0;
  bool operator==(const THighLow&) const = default;
};

// One entry per point of the company series, at the same index.
using THighLowSeries = std::vector<THighLow>;

// Whether a day's figures make a bar: low <= min(open, close) <=
// max(open, close) <= high, and low above zero. Any other day is drawn as
// its close alone.
inline bool IsSaneBar(long double open, long double close, const THighLow& range) {
  const long double low = range.Low, high = range.High;
  return low > 0 && low <= open && low <= close && open <= high && close <= high;
}
