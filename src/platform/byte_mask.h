// Bytes found with vector instructions, one bit a byte (bit i for byte i):
// the text reader's line ends, the record reader's control characters and
// the day average's commas, line ends and points are all found this way.
// TNarrowBytes is SSE2, which every x86-64 processor has (16 bytes a
// vector, and blocks of 64 as four of them); TWideBytes is AVX2 (64 bytes
// as two vectors), for functions compiled for the wide target (see
// cpu_features.h), into which its functions inline.
#pragma once

#include <cstdint>

#include "platform/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>

struct TNarrowBytes {
  using TVector = __m128i;
  static constexpr int kWidth = 16;

  static TVector Load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static TVector Equal(TVector bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }
  // Bytes 0..top, taken as unsigned.
  static TVector AtMost(TVector bytes, char top) {
    return _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(top)), bytes);
  }
  static TVector Or(TVector a, TVector b) { return _mm_or_si128(a, b); }
  static uint64_t Bits(TVector match) { return static_cast<uint16_t>(_mm_movemask_epi8(match)); }

  // The bytes 0..top among the 64 from p.
  static uint64_t AtMost64(const char* p, char top) {
    uint64_t mask = 0;
    for (int i = 0; i < 64; i += kWidth) mask |= Bits(AtMost(Load(p + i), top)) << i;
    return mask;
  }
};
#endif

#if QUORVEL_WIDE_VECTORS
#include <immintrin.h>

struct TWideBytes {
  // The bytes equal to c among the 64 from p.
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static uint64_t Equal64(const char* p, char c) {
    const __m256i value = _mm256_set1_epi8(c);
    return Bits(_mm256_cmpeq_epi8(Low(p), value), _mm256_cmpeq_epi8(High(p), value));
  }
  // Equal to a or to b.
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static uint64_t Equal64(const char* p, char a, char b) {
    const __m256i first = _mm256_set1_epi8(a);
    const __m256i second = _mm256_set1_epi8(b);
    const __m256i low = Low(p);
    const __m256i high = High(p);
    return Bits(_mm256_or_si256(_mm256_cmpeq_epi8(low, first), _mm256_cmpeq_epi8(low, second)),
                _mm256_or_si256(_mm256_cmpeq_epi8(high, first), _mm256_cmpeq_epi8(high, second)));
  }
  // The bytes 0..top, taken as unsigned.
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static uint64_t AtMost64(const char* p, char top) {
    const __m256i bound = _mm256_set1_epi8(top);
    const __m256i low = Low(p);
    const __m256i high = High(p);
    return Bits(_mm256_cmpeq_epi8(_mm256_min_epu8(low, bound), low),
                _mm256_cmpeq_epi8(_mm256_min_epu8(high, bound), high));
  }

 private:
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static __m256i Low(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static __m256i High(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  }
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static uint64_t Bits(__m256i low, __m256i high) {
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
  }
};
#endif
