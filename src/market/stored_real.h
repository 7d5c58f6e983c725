// The value a long double keeps once stored as a 6-byte real, without
// building the six bytes: the day average stores one such value for every
// line of every day file, and the full conversion costs far more than the
// rest of a line's work.
//
// The rounding is the 6-byte real's: the top 40 mantissa bits stay and the
// first dropped bit is added (halves away from zero), a carry raises the
// exponent. It is done in the floating-point registers: Veltkamp's split
// x * (2^24 + 1) gives the nearest value of 40 bits, and only a value that
// has exactly 41 bits lies halfway, where the split may have gone toward
// zero. Values outside the format's normal range (zero, below 2^-128,
// 2^127 or more, infinities, NaN) go through Real48 itself, so the result is
// always exactly Real48(value).Value().
#pragma once

#include <limits>

#include "store/real48.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the rounding expects a 64-bit long double mantissa");

namespace stored_real_detail {
// The nearest value with 64 - log2(factor - 1) mantissa bits.
inline long double Split(long double value, long double factor) {
  long double scaled = value * factor;
  return scaled - (scaled - value);
}
inline long double Magnitude(long double value) {
  return value < 0 ? -value : value;
}
}  // namespace stored_real_detail

inline long double StoredRealValue(long double value) {
  using namespace stored_real_detail;
  if (value == 0) return 0;  // common (an unchanged price), and a 6-byte real has no -0
  constexpr long double kSmallest = 0x1p-128L;
  // Below 2^126 the split cannot overflow and a carry stays below 2^127.
  if (!(Magnitude(value) >= kSmallest && Magnitude(value) < 0x1p126L)) return Real48(value).Value();
  long double kept = Split(value, 0x1p24L + 1);
  if (kept != value && Split(value, 0x1p23L + 1) == value) {
    long double away = kept + 2 * (value - kept);  // the other neighbour
    if (Magnitude(away) > Magnitude(kept)) kept = away;
  }
  return kept;
}
