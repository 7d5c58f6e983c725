#include "platform/trace_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The pump is how a loop that only writes lines hears of Stop: it runs while
// lines are written, one by one or together, and what it writes itself (a
// repaint, another command) is kept where it was written.
TEST(TraceLog, PumpsWhileLinesAreWrittenAndKeepsThePumpsOwnLines) {
  int pumped = 0;
  bool stop = false;
  TTraceLog log([&] {
    Trace("pumped " + std::to_string(++pumped));
    stop = pumped == 3;
  });
  EXPECT_EQ(TraceSink(), &log);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (bool together = false; !stop && std::chrono::steady_clock::now() < end;
       together = !together) {
    if (together)
      TraceLines("a\nb\n", 2);
    else
      Trace("g");
  }
  EXPECT_TRUE(stop);
  const std::vector<std::string> kept = log.KeptLines();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), "pumped 3");
}

}  // namespace
