// The value a long double keeps once stored as a 6-byte real, without
// building the six bytes: the day average stores one such value for every
// line of every day file, and the full conversion costs far more than the
// rest of a line's work.
//
// The rounding is the 6-byte real's: the top 40 mantissa bits stay and the
// first dropped bit is added (halves away from zero), a carry raises the
// exponent. Values outside the format's normal range (zero, below 2^-128,
// 2^127 or more, infinities, NaN) go through Real48 itself, so the result is
// always exactly Real48(value).Value().
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "store/real48.h"

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the rounding expects the x87 80-bit long double");

inline long double StoredRealValue(long double value) {
  if (value == 0) return 0;  // common (an unchanged price), and a 6-byte real has no -0
  // The 80-bit layout: a 64-bit mantissa with an explicit leading bit, then
  // 15 exponent bits (biased by 16383) and the sign.
  uint64_t mantissa = 0;
  uint16_t signAndExponent = 0;
  std::memcpy(&mantissa, &value, sizeof mantissa);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  int exponent = (signAndExponent & 0x7fff) - 16383;
  constexpr int kLowest = -128;  // 2^-128, the smallest magnitude kept
  constexpr int kHighest = 126;  // below 2^127, the largest
  if (exponent < kLowest || exponent > kHighest || (mantissa >> 63) == 0) {
    return Real48(value).Value();
  }
  constexpr int kDropped = 24;  // 64 - 40
  constexpr uint64_t kFirstDropped = uint64_t{1} << (kDropped - 1);
  uint64_t rounded = mantissa + kFirstDropped;
  if (rounded < mantissa) {  // carry out of the mantissa: the next power of two
    if (exponent == kHighest) return Real48(value).Value();
    rounded = uint64_t{1} << 63;
    signAndExponent = static_cast<uint16_t>(signAndExponent + 1);
  }
  rounded &= ~((uint64_t{1} << kDropped) - 1);
  long double result = 0;
  std::memcpy(&result, &rounded, sizeof rounded);
  std::memcpy(reinterpret_cast<char*>(&result) + 8, &signAndExponent, sizeof signAndExponent);
  return result;
}
