// The readers' fast paths find delimiters with vector instructions: the
// widest the processor has (32-byte AVX2 with the BMI1 and BMI2 bit
// instructions on x86-64), else SSE2, which every x86-64 processor has.
// The processor is asked once, here; tests and benchmarks may hold the
// readers to SSE2 to compare the paths.
#pragma once

#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVEL_WIDE_VECTORS 1
// The target attribute of the functions compiled for the wide path.
#define QUORVEL_WIDE_TARGET "avx2,bmi,bmi2"
#endif

enum class TVectorPath { kWidest, kSse2 };

// For tests and benchmarks; kWidest by default.
void SetVectorPath(TVectorPath path);

namespace cpu_detail {
extern const bool kHasWideVectors;
extern std::atomic<TVectorPath> gVectorPath;
}  // namespace cpu_detail

// True when the wide path is to be taken: the processor has it and the
// readers are not held to SSE2.
inline bool WideVectorsInUse() {
  return cpu_detail::kHasWideVectors &&
         cpu_detail::gVectorPath.load(std::memory_order_relaxed) == TVectorPath::kWidest;
}
