#include "store/real48.h"

#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr int kBias = 129;
constexpr int kMantissaBits = 40;  // the hidden leading 1 and the 39-bit fraction
constexpr uint64_t kHiddenBit = uint64_t{1} << (kMantissaBits - 1);
constexpr uint64_t kFractionMask = kHiddenBit - 1;
// long double on x86-64 carries a 64-bit mantissa; 24 of its bits are dropped.
constexpr int kDroppedBits = 64 - kMantissaBits;
static_assert(std::numeric_limits<long double>::digits == 64,
              "the conversion expects a 64-bit long double mantissa");

std::array<uint8_t, 6> Pack(int exponent, uint64_t fraction, bool negative) {
  std::array<uint8_t, 6> bytes{};
  bytes[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i < 6; ++i) bytes[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  if (negative) bytes[5] |= 0x80;
  return bytes;
}
}  // namespace

std::array<uint8_t, 6> Real48::Encode(long double value) {
  if (std::isnan(value) || value == 0) return {};
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  // Nothing to keep below the smallest non-zero magnitude; the test is made
  // on the value as given, before rounding.
  if (magnitude < std::ldexp(1.0L, 1 - kBias)) return {};
  // Too large for the format: store the largest magnitude with the sign kept,
  // so an overflow stays an extreme value of the right sign instead of
  // wrapping to a small one.
  if (std::isinf(magnitude) || magnitude >= std::ldexp(1.0L, 255 - kBias + 1)) {
    return Pack(255, kFractionMask, negative);
  }

  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);          // in [0.5, 1)
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));  // exact, top bit set
  uint64_t kept = mantissa >> kDroppedBits;
  kept += (mantissa >> (kDroppedBits - 1)) & 1;  // the first dropped bit: halves away from zero
  if (kept > (kHiddenBit << 1) - 1) {            // carry out of the mantissa
    kept >>= 1;
    ++exponent;
  }
  // magnitude = kept / 2^39 * 2^(exponent - 1), so the biased exponent is:
  const int biased = exponent - 1 + kBias;
  if (biased > 255) return Pack(255, kFractionMask, negative);  // rounded up to 2^127
  return Pack(biased, kept & kFractionMask, negative);
}

namespace {

// The power of two of each biased exponent, so that a decode is one exact
// multiplication: ldexp costs more than the rest of a chart line's vertex.
// Computed at compile time (halving and doubling are exact).
constexpr std::array<long double, 256> PowersOfTwo() {
  std::array<long double, 256> scale{};
  for (int e = 1; e < 256; ++e) {
    long double p = 1;
    for (int k = e - kBias - (kMantissaBits - 1); k > 0; --k) p *= 2;
    for (int k = e - kBias - (kMantissaBits - 1); k < 0; ++k) p /= 2;
    scale[e] = p;
  }
  return scale;
}
constexpr std::array<long double, 256> kPowersOfTwo = PowersOfTwo();

}  // namespace

long double Real48::Decode(const std::array<uint8_t, 6>& bytes) {
  if (bytes[0] == 0) return 0.0L;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  fraction &= kFractionMask;
  const long double magnitude =
      static_cast<long double>(kHiddenBit | fraction) * kPowersOfTwo[bytes[0]];
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

int32_t RoundToInt32(long double value) {
  if (std::isnan(value)) return 0;
  // rint rounds as nearbyint does in the default mode (halves to even); it
  // may flag the inexact exception, which nothing here reads, and it is
  // several times cheaper than nearbyint's saving of the floating-point
  // environment.
  const long double rounded = std::rint(value);
  // Out of range saturates rather than being undefined.
  if (rounded >= 2147483647.0L) return std::numeric_limits<int32_t>::max();
  if (rounded <= -2147483648.0L) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}
