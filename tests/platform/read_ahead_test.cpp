#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr uint64_t kMiB = 1 << 20;

// Under ulimit -v each worker's stack counts against the limit: the loop's
// own thread must keep room (the program ran out of memory at 200 MB with
// eight workers), and more address space allows more workers up to those
// wanted.
TEST(ReadAhead, WorkersFitTheAddressLimit) {
  struct TCase {
    uint64_t Limit, Mapped, Stack;
    unsigned Workers;
  };
  for (const TCase& c : {
           TCase{195 * kMiB, 137 * kMiB, 8 * kMiB, 0},   // room for none
           TCase{100 * kMiB, 137 * kMiB, 8 * kMiB, 0},   // already past it
           TCase{250 * kMiB, 137 * kMiB, 8 * kMiB, 0},   // room for one: no better than none
           TCase{300 * kMiB, 137 * kMiB, 8 * kMiB, 4},   // 67 MiB: four of 16 MiB
           TCase{300 * kMiB, 137 * kMiB, 24 * kMiB, 2},  // larger stacks, fewer
           TCase{4096 * kMiB, 137 * kMiB, 8 * kMiB, 8},  // all that were wanted
       }) {
    EXPECT_EQ(WorkersWithinAddressLimit(8, c.Limit, c.Mapped, c.Stack), c.Workers)
        << c.Limit / kMiB << " MiB limit, " << c.Mapped / kMiB << " MiB mapped, " << c.Stack / kMiB
        << " MiB stacks";
  }
}

}  // namespace
