#include "platform/read_ahead.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

namespace {

std::atomic<int> gWorkers{-1};
constexpr int64_t kDefaultWait = 100000;  // microseconds
std::atomic<int64_t> gWait{kDefaultWait};

}  // namespace

unsigned ReadAheadWorkers() {
  const int set = gWorkers.load(std::memory_order_relaxed);
  if (set >= 0) return static_cast<unsigned>(set);
  // The processors this process may run on, which a container or a task
  // set may make fewer than the machine has.
  unsigned processors = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    processors = static_cast<unsigned>(CPU_COUNT(&allowed));
  // One worker alone is slower than no worker: it does all of the reading
  // and the loop's thread waits on it day by day.
  const unsigned workers = std::min(processors > 1 ? processors - 1 : 0u, 8u);
  return workers >= 2 ? workers : 0;
}

void SetReadAheadWorkers(int workers) {
  gWorkers.store(workers, std::memory_order_relaxed);
}

std::chrono::microseconds ReadAheadWait() {
  return std::chrono::microseconds(gWait.load(std::memory_order_relaxed));
}

void SetReadAheadWait(std::chrono::microseconds wait) {
  gWait.store(wait.count() < 0 ? kDefaultWait : wait.count(), std::memory_order_relaxed);
}
