// The trace lines' way through the program, without a window: each line is
// kept for a window to show (TTraceRing), copied when the command line asks
// for it (TTraceCopy), and then, about once a millisecond, pending window
// events are dispatched through the pump the owner gives. That dispatch is
// how Cancel and Stop reach a running loop; the pump may run handlers that
// write lines of their own, and the window's busy flags keep them from
// starting what must not run twice.
//
// It takes millions of lines: lines written together (WriteLines) cost one
// copy of their bytes, and only the last of them go into the ring.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dispatch_clock.h"
#include "platform/trace.h"
#include "platform/trace_copy.h"
#include "platform/trace_ring.h"

class TTraceLog : public ITraceSink {
 public:
  static constexpr std::size_t kKeptLines = TTraceRing::kKeptLines;
  static constexpr std::size_t kCopyBufferSize = TTraceCopy::kBufferSize;

  // Installs itself as the trace sink while it lives.
  explicit TTraceLog(std::function<void()> pump);
  ~TTraceLog() override;
  TTraceLog(const TTraceLog&) = delete;
  TTraceLog& operator=(const TTraceLog&) = delete;

  void WriteLine(std::string_view line) override;
  void WriteLines(std::string_view text, std::size_t count) override;
  bool TakesLinesTogether() const override { return true; }
  // Waits until every line is in the copy (see TTraceCopy for how long).
  void Flush() override;

  // From now on every line is copied to fd (standard output, or a file the
  // caller opened and closes after the log), which messages call name; -1
  // stops the copy.
  void CopyTo(int fd, std::string name);
  // Lines are being copied, and no write of the copy has failed.
  bool CopiesLines() const;
  // The lines kept for the window, oldest first.
  std::vector<std::string> KeptLines() { return ring_.Lines(); }

 protected:
  // Lines came since the window last took them.
  bool HasNewLines() const { return newLines_; }
  // The kept lines, settled, for the window; they count as taken.
  const TTraceRing& TakeLines();
  // Hands the lines gathered for the copy to its writer thread.
  void HandCopy();

 private:
  TTraceRing ring_;
  bool newLines_ = false;
  std::unique_ptr<TTraceCopy> copy_;  // while there is a copy
  std::function<void()> pump_;
  TDispatchClock dispatchClock_;
  ITraceSink* previousSink_ = nullptr;
};
