// The 6-byte real in which every stored real of the program is held.
//
// Layout, least significant byte first: byte 0 the exponent e biased by 129
// (e = 0 means 0 whatever the other bytes hold); bytes 1..5 a 39-bit fraction
// f (byte 5 bits 0..6 are its top bits); byte 5 bit 7 the sign.
// Value = (-1)^sign * (1 + f / 2^39) * 2^(e - 129).
//
// Arithmetic is done in long double (64-bit mantissa); a value is converted
// to this format when it is stored: the top 40 mantissa bits stay and the
// first dropped bit is added (halves away from zero), a carry raises the
// exponent, magnitudes below 2^-128 (tested before rounding) become 0. Every
// 32-bit integer is exact. Magnitudes of 2^127 or more (and infinities), and
// values that round up to 2^127, saturate to the largest magnitude (just under
// 2^127) keeping the sign; a NaN stores as 0.
#pragma once

#include <array>
#include <cstdint>

class Real48 {
 public:
  Real48() = default;
  Real48(long double value) : bytes_(Encode(value)) {}  // NOLINT: stored values convert implicitly

  static Real48 FromBytes(const std::array<uint8_t, 6>& bytes) {
    Real48 r;
    r.bytes_ = bytes;
    return r;
  }
  // By value: six bytes, and no reference into a temporary real.
  std::array<uint8_t, 6> Bytes() const { return bytes_; }

  long double Value() const { return Decode(bytes_); }
  operator long double() const { return Value(); }  // NOLINT: arithmetic happens in long double

  bool IsZero() const { return bytes_[0] == 0; }

 private:
  static std::array<uint8_t, 6> Encode(long double value);
  static long double Decode(const std::array<uint8_t, 6>& bytes);

  std::array<uint8_t, 6> bytes_{};
};

// Reals are taken to integers by rounding to the nearest, halves to even;
// values beyond the 32-bit range saturate, a NaN gives 0.
int32_t RoundToInt32(long double value);
