#include "platform/cpu_features.h"

namespace cpu_detail {

namespace {
bool HasWideVectors() {
#if QUORVEL_WIDE_VECTORS
  // Static initialisers may run before the run-time library has asked.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}
}  // namespace

const bool kHasWideVectors = HasWideVectors();
std::atomic<TVectorPath> gVectorPath{TVectorPath::kWidest};

}  // namespace cpu_detail

void SetVectorPath(TVectorPath path) {
  cpu_detail::gVectorPath.store(path, std::memory_order_relaxed);
}
