// Running out of memory inside a scope that changed directory: the scope
// ends as any other, and the program goes on to say so (the window's
// command handler shows "Out of Memory"). Allocations are made to fail by
// this program's own operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/dir_services.h"
#include "support/temp_dir.h"

namespace {

std::atomic<bool> gAllocationsFail{false};

}  // namespace

void* operator new(std::size_t size) {
  if (gAllocationsFail.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (void* memory = std::malloc(size > 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}

// This operator new takes its memory from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

TEST(CurrentDirGuard, AScopeLeftForLackOfMemoryEndsWithoutEndingTheProgram) {
  // Paths longer than a string holds without allocating.
  TTempDir start, inside;
  const TCurrentDirGuard back(start.Path());
  bool caught = false;
  try {
    const TCurrentDirGuard guard(inside.Path());
    ASSERT_EQ(CurrentDir(), inside.Path());
    gAllocationsFail = true;
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    caught = true;
  }
  gAllocationsFail = false;
  EXPECT_TRUE(caught);
}

}  // namespace
