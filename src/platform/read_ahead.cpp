#include "platform/read_ahead.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

std::atomic<int> gWorkers{-1};
constexpr int64_t kDefaultWait = 100000;  // microseconds
std::atomic<int64_t> gWait{kDefaultWait};

// The address space the process has mapped now.
uint64_t MappedBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long long pages = 0;
  const bool read = std::fscanf(statm, "%llu", &pages) == 1;
  std::fclose(statm);
  return read ? pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// What a new thread's stack reserves: the stack limit, as glibc takes it,
// or its default where there is none.
uint64_t StackBytes() {
  constexpr uint64_t kDefault = 32 << 20;
  rlimit stack{};
  if (::getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return kDefault;
  return stack.rlim_cur;
}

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
  if (workers < 2) return 0;
  rlimit addressSpace{};
  if (::getrlimit(RLIMIT_AS, &addressSpace) != 0 || addressSpace.rlim_cur == RLIM_INFINITY)
    return workers;
  return WorkersWithinAddressLimit(workers, addressSpace.rlim_cur, MappedBytes(), StackBytes());
}

unsigned WorkersWithinAddressLimit(unsigned wanted, uint64_t limit, uint64_t mapped,
                                   uint64_t stack) {
  // A day file's buffer and the records in hand, with room to spare.
  constexpr uint64_t kReadingBytes = 8 << 20;
  // The loop's own reads and the window's painting, which must never be
  // the ones that find no memory.
  constexpr uint64_t kLoopBytes = 96 << 20;
  if (limit <= mapped + kLoopBytes) return 0;
  const uint64_t room = (limit - mapped - kLoopBytes) / (stack + kReadingBytes);
  const unsigned workers = static_cast<unsigned>(std::min<uint64_t>(wanted, room));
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
