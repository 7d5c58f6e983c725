#include "platform/trace_console.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>

namespace {

TEST(TraceConsole, KeepsTheLastLinesInOrder) {
  TTraceConsole console;
  const std::size_t total = TTraceConsole::kKeptLines * 2 + 7;
  for (std::size_t i = 0; i < total; ++i) Trace("line " + std::to_string(i));
  std::vector<std::string> kept = console.KeptLines();
  ASSERT_EQ(kept.size(), TTraceConsole::kKeptLines);
  EXPECT_EQ(kept.front(), "line " + std::to_string(total - TTraceConsole::kKeptLines));
  EXPECT_EQ(kept.back(), "line " + std::to_string(total - 1));
}

TEST(TraceConsole, DispatchesPendingEventsWhileLinesAreWritten) {
  TTraceConsole console;
  bool clicked = false;
  QTimer::singleShot(0, [&] { clicked = true; });
  // A loop that only writes lines, as a long command does, for 20 ms.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  while (!clicked && std::chrono::steady_clock::now() < end) Trace("g");
  EXPECT_TRUE(clicked);
}

TEST(TraceConsole, IsTheSinkWhileItLives) {
  ITraceSink* before = TraceSink();
  {
    TTraceConsole console;
    EXPECT_EQ(TraceSink(), &console);
  }
  EXPECT_EQ(TraceSink(), before);
}

}  // namespace
