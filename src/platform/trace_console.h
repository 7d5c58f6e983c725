// The trace console: a text window of its own that shows the latest trace
// lines, copies every line to a file when asked to (the command line's
// --trace, standard output included), and dispatches pending window events while a long command
// writes lines (that is how Cancel and Stop reach a running loop).
//
// It takes millions of lines: lines go into a ring buffer, the widget is
// refreshed on a timer with the last lines only, the copy is written
// through large buffers by a thread of its own, and events are dispatched
// at most about once a millisecond. Lines written together (WriteLines)
// cost one copy of their bytes, and only the last of them go into the ring.
#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch_clock.h"
#include "platform/trace.h"
#include "platform/trace_copy.h"

class TTraceConsole : public QPlainTextEdit, public ITraceSink {
 public:
  static constexpr std::size_t kKeptLines = 500;
  static constexpr std::size_t kCopyBufferSize = TTraceCopy::kBufferSize;

  explicit TTraceConsole(QWidget* parent = nullptr);
  ~TTraceConsole() override;

  void WriteLine(std::string_view line) override;
  void WriteLines(std::string_view text, std::size_t count) override;
  bool TakesLinesTogether() const override { return true; }
  // Shows the latest lines, and waits until every line is in the copy.
  void Flush() override;

  // From now on every line is copied to fd (standard output, or a file the
  // caller opened and closes after the console), which messages call name;
  // -1 stops the copy. What the copy does when its reader stalls or a write
  // fails: see TTraceCopy.
  void CopyTo(int fd, std::string name);
  // Lines are being copied, and no write of the copy has failed.
  bool CopiesLines() const;
  // The lines kept for the window, oldest first.
  std::vector<std::string> KeptLines();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A power of two of slots indexes the ring with a mask; the window shows
  // the last kKeptLines of them. A slot holds a usual line in one
  // contiguous array; a longer line lives in that slot's string, which
  // keeps its capacity, so no line allocates once the ring has gone round.
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kSlotSize = 32;
  static_assert(kSlots >= kKeptLines && (kSlots & (kSlots - 1)) == 0);

  void Refresh();
  std::size_t KeptCount() const { return written_ < kKeptLines ? written_ : kKeptLines; }
  // The i-th kept line, oldest first.
  std::string_view KeptLine(std::size_t i) const;
  void KeepLine(std::string_view line);
  // Line number n (counted as written_ counts) into its slot.
  void StoreLine(std::size_t n, std::string_view line);
  void KeepLongLine(std::size_t slot, std::string_view line);
  // Puts the pending lines that are still among the last ones into their
  // slots; before the ring is read.
  void StorePending();
  // Hands the gathered lines to the copy's writer thread.
  void FlushCopy();

  std::vector<char> slots_;
  std::vector<std::size_t> lengths_;
  std::vector<std::string> longLines_;
  std::size_t written_ = 0;  // lines written so far; the next goes to written_ % kSlots
  // The last lines of the latest batch of kKeptLines lines or more, as
  // their text, not yet in their slots (most are never shown: another day's
  // lines follow before the window is refreshed); the first is line number
  // pendingFirst_. Lines written later go to their slots at once, so only
  // the pending lines still among the last are stored when the ring is read.
  std::vector<char> pendingText_;
  std::size_t pendingFirst_ = 0;
  bool pending_ = false;
  bool dirty_ = false;
  std::unique_ptr<TTraceCopy> copy_;  // while there is a copy
  QTimer refreshTimer_;
  TDispatchClock dispatchClock_;
  ITraceSink* previousSink_ = nullptr;
};
