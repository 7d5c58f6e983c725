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
// zero. Zero stays zero (and -0 becomes 0). Other values outside the
// format's normal range (below 2^-128, 2^127 or more, infinities, NaN) go
// through Real48 itself, so the result is always exactly
// Real48(value).Value().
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
// The value, which the compiler must take as unknown. Comparisons joined
// with & and passed through here stay one branch: the compiler would
// otherwise test them one by one, and half of a day's changes are zero,
// which makes the first such branch unpredictable; a mispredicted branch
// that waits for a division costs several times the rounding itself.
inline int Opaque(int value) {
  asm("" : "+r"(value));
  return value;
}
}  // namespace stored_real_detail

// StoredRealValue of a value that is zero or whose magnitude lies in
// [2^-128, 2^126).
inline long double StoredNormalValue(long double value) {
  using namespace stored_real_detail;
  long double kept = Split(value, 0x1p24L + 1);
  const long double fewer = Split(value, 0x1p23L + 1);
  if (Opaque((kept != value) & (fewer == value))) {
    long double away = kept + 2 * (value - kept);  // the other neighbour
    if (Magnitude(away) > Magnitude(kept)) kept = away;
  }
  return kept + 0.0L;  // a 6-byte real has no -0
}

inline long double StoredRealValue(long double value) {
  using namespace stored_real_detail;
  // Below 2^126 the split cannot overflow and a carry stays below 2^127.
  const long double magnitude = Magnitude(value);
  if (!Opaque(((magnitude >= 0x1p-128L) & (magnitude < 0x1p126L)) | (value == 0)))
    return Real48(value).Value();
  return StoredNormalValue(value);
}
