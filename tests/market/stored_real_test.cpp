/*
 * Compares StoredRealValue, bit for bit, with a long double passed through Real48 and read back.
 * The inputs are hand-picked values, mantissas at the rounding edges and seeded random ones, over
 * exponents from -132 to 130. StoredNormalValue must agree too, but only within a narrower range.
 */
#include "market/stored_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Equal as stored values: the same 80 bits (so 0 and -0 differ).
bool SameBits(long double a, long double b) {
  // An 80-bit long double occupies more than ten bytes in memory, and the padding is unspecified.
  // Comparing bytes also lets a NaN match itself.
  return std::memcmp(&a, &b, 10) == 0;
}

// With the top mantissa bit set, the magnitude lies from 2^exponent up to 2^(exponent + 1):
// mantissa 2^63 with exponent 0 gives 1.
long double FromMantissa(uint64_t mantissa, int exponent, bool negative) {
  long double value = std::ldexp(static_cast<long double>(mantissa), exponent - 63);
  return negative ? -value : value;
}

TEST(StoredRealValue, AgreesWithTheSixByteRealEverywhere) {
  // The fixed seed repeats the same values on every run.
  std::mt19937_64 random(20240611);
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     1,
                                     -1,
                                     0.5L,
                                     100,
                                     1.0L / 3,
                                     2000,
                                     19970102,
                                     1999.8L,
                                     std::ldexp(1.0L, -128),
                                     std::ldexp(1.0L, -129),
                                     std::ldexp(1.0L, 127),
                                     std::ldexp(1.0L, 126),
                                     HUGE_VALL,
                                     -HUGE_VALL,
                                     NAN};
  for (int exponent = -132; exponent <= 130; ++exponent) {
    for (bool negative : {false, true}) {
      const uint64_t top = uint64_t{1} << 63;
      // Real48 keeps 40 significant bits of the 64, dropping 24, so bit 23 is exactly half of the
      // last kept place.
      const uint64_t half = uint64_t{1} << 23;
      // Exact halves (away from zero), just below and above them, and the
      // all-ones mantissa whose rounding carries into the exponent.
      for (uint64_t mantissa : {top, top | half, top | (half - 1), top | (half + 1), ~uint64_t{0},
                                ~uint64_t{0} - half, top | (3 * half)}) {
        values.push_back(FromMantissa(mantissa, exponent, negative));
      }
      for (int i = 0; i < 20; ++i)
        values.push_back(FromMantissa(random() | top, exponent, negative));
    }
  }
  for (long double value : values) {
    SCOPED_TRACE(static_cast<double>(value));
    EXPECT_TRUE(SameBits(StoredRealValue(value), Real48(value).Value()));
    const long double magnitude = std::fabs(value);
    // NaN and the infinities fail this condition, so they are checked only against
    // StoredRealValue.
    if (value == 0 || (magnitude >= std::ldexp(1.0L, -128) && magnitude < std::ldexp(1.0L, 126))) {
      EXPECT_TRUE(SameBits(StoredNormalValue(value), Real48(value).Value()));
    }
  }
}

}  // namespace
