/*
 * Holds one process-wide atomic flag, which each TDispatchClock reads once, when it is
 * constructed.
 */
#include "platform/dispatch_clock.h"

namespace {

std::atomic<bool> gEveryQuestion{false};

}  // namespace

void SetDispatchOnEveryQuestion(bool every) {
  gEveryQuestion.store(every, std::memory_order_relaxed);
}

bool DispatchesOnEveryQuestion() {
  return gEveryQuestion.load(std::memory_order_relaxed);
}
