#include "store/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {
using Bytes = std::array<uint8_t, 6>;

TEST(Real48Test, DocumentedEncodings) {
  struct Case {
    long double value;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {1, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-1, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {100, {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}},
      {1250, {0x8B, 0x00, 0x00, 0x00, 0x40, 0x1C}},
      {2000, {0x8B, 0x00, 0x00, 0x00, 0x00, 0x7A}},
      {19970102, {0x99, 0x00, 0x00, 0x1B, 0x5C, 0x18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(Real48(c.value).Bytes(), c.bytes);
    EXPECT_EQ(Real48::FromBytes(c.bytes).Value(), c.value);
  }
  // -0 is stored as plain 0.
  EXPECT_EQ(Real48(-0.0L).Bytes(), Bytes{});
}

TEST(Real48Test, OneThirdKeepsFortyBitsRoundedUp) {
  // 1/3 = 0.AAAA...(hex) * 2^-1; the first dropped bit is 1, so the 40 kept
  // bits AAAAAAAAAA become AAAAAAAAAB.
  const Real48 third(1.0L / 3.0L);
  EXPECT_EQ(third.Bytes(), (Bytes{0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}));
  EXPECT_EQ(third.Value(), std::ldexp(static_cast<long double>(0xAAAAAAAAABULL), -41));
}

TEST(Real48Test, ExponentZeroIsZeroWhateverTheOtherBytes) {
  const Real48 r = Real48::FromBytes({0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF});
  EXPECT_TRUE(r.IsZero());
  EXPECT_EQ(r.Value(), 0.0L);
  EXPECT_FALSE(std::signbit(r.Value()));
}

// A 64-bit mantissa m (top bit set) scaled by 2^shift, as a long double.
long double FromMantissa(uint64_t m, int shift) {
  return std::ldexp(static_cast<long double>(m), shift);
}

TEST(Real48Test, HalfWayRoundsAwayFromZeroAndJustBelowRoundsDown) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) {
    const uint64_t kept = (uint64_t{1} << 39) | (rng() & ((uint64_t{1} << 39) - 2));  // no carry
    const int shift = static_cast<int>(rng() % 200) - 150;
    const uint64_t half = (kept << 24) | (uint64_t{1} << 23);
    for (long double sign : {1.0L, -1.0L}) {
      EXPECT_EQ(Real48(sign * FromMantissa(half, shift)).Value(),
                sign * FromMantissa(kept + 1, shift + 24));
      EXPECT_EQ(Real48(sign * FromMantissa(half - 1, shift)).Value(),
                sign * FromMantissa(kept, shift + 24));
    }
  }
}

TEST(Real48Test, RoundingCarriesIntoTheExponent) {
  // All 40 kept bits set and the first dropped bit set: the value rounds up
  // to the next power of two.
  const uint64_t m = ~uint64_t{0} << 23;
  const Real48 r(FromMantissa(m, -63));  // just under 2
  EXPECT_EQ(r.Bytes(), (Bytes{0x82, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(r.Value(), 2.0L);
}

TEST(Real48Test, RangeLimits) {
  const long double maxValue = std::ldexp(static_cast<long double>((uint64_t{1} << 40) - 1), 87);
  const Bytes maxBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const Bytes minusMaxBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Real48::FromBytes(maxBytes).Value(), maxValue);
  EXPECT_EQ(Real48(maxValue).Bytes(), maxBytes);
  // 2^127 and beyond saturate, keeping the sign; so does a value that rounds up to 2^127.
  EXPECT_EQ(Real48(std::ldexp(1.0L, 127)).Bytes(), maxBytes);
  EXPECT_EQ(Real48(-std::ldexp(1.0L, 300)).Bytes(), minusMaxBytes);
  EXPECT_EQ(Real48(std::numeric_limits<long double>::infinity()).Bytes(), maxBytes);
  EXPECT_EQ(Real48(-std::numeric_limits<long double>::infinity()).Bytes(), minusMaxBytes);
  EXPECT_EQ(Real48(FromMantissa(~uint64_t{0}, 63)).Bytes(), maxBytes);
  EXPECT_EQ(Real48(std::numeric_limits<long double>::quiet_NaN()).Bytes(), Bytes{});
  // The smallest magnitude is 2^-128; anything below it is 0.
  EXPECT_EQ(Real48(std::ldexp(1.0L, -128)).Bytes(), (Bytes{0x01, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real48(-std::ldexp(1.0L, -128)).Bytes(), (Bytes{0x01, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(Real48(std::nextafter(std::ldexp(1.0L, -128), 0.0L)).Bytes(), Bytes{});
  EXPECT_EQ(Real48(std::ldexp(1.0L, -200)).Bytes(), Bytes{});
  EXPECT_EQ(Real48(std::numeric_limits<long double>::denorm_min()).Bytes(), Bytes{});
}

TEST(Real48Test, RoundTrips) {
  std::mt19937_64 rng(42);
  // Every stored form with a non-zero exponent decodes and encodes back to itself.
  for (int i = 0; i < 100000; ++i) {
    Bytes bytes{};
    const uint64_t bits = rng();
    for (int k = 0; k < 6; ++k) bytes[k] = static_cast<uint8_t>(bits >> (8 * k));
    if (bytes[0] == 0) bytes[0] = 1;
    ASSERT_EQ(Real48(Real48::FromBytes(bytes).Value()).Bytes(), bytes);
  }
  // Any value comes back within half a unit of the 40th bit.
  std::uniform_real_distribution<double> exponent(-120, 120);
  for (int i = 0; i < 100000; ++i) {
    const long double x = std::ldexp(static_cast<long double>(rng() | (uint64_t{1} << 63)),
                                     static_cast<int>(exponent(rng)) - 63);
    const long double back = Real48(x).Value();
    int e = 0;
    std::frexp(x, &e);
    ASSERT_LE(std::fabs(back - x), std::ldexp(1.0L, e - 41)) << static_cast<double>(x);
  }
  // Every 32-bit integer is exact.
  for (int64_t v : {int64_t{INT32_MIN}, int64_t{INT32_MAX}, int64_t{-1}, int64_t{99999999}}) {
    EXPECT_EQ(Real48(static_cast<long double>(v)).Value(), static_cast<long double>(v));
  }
  for (int i = 0; i < 100000; ++i) {
    const auto v = static_cast<int32_t>(rng());
    ASSERT_EQ(Real48(static_cast<long double>(v)).Value(), static_cast<long double>(v)) << v;
  }
}

TEST(RoundToInt32Test, NearestWithHalvesToEven) {
  struct Case {
    long double value;
    int32_t expected;
  };
  const Case cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.5L, -2},
      {2.4999L, 2},
      {19970102.0L, 19970102},
      {1e12L, INT32_MAX},
      {-1e12L, INT32_MIN},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt32(c.value), c.expected) << static_cast<double>(c.value);
  }
}
}  // namespace
