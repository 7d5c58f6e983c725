/*
 * A process-wide switch that StartThread reads before each start; relaxed order suffices, as it
 * publishes no other data.
 */
#include "platform/thread_start.h"

#include <atomic>

namespace {

std::atomic<bool> gStartsFail{false};

}  // namespace

bool ThreadStartsFail() {
  return gStartsFail.load(std::memory_order_relaxed);
}

void SetThreadStartsFail(bool fail) {
  gStartsFail.store(fail, std::memory_order_relaxed);
}
