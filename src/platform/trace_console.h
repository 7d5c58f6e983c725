// The trace console: a text window of its own that shows the latest trace
// lines, copies every line to standard output when that is a file or a
// pipe, and dispatches pending window events while a long command writes
// lines (that is how Cancel and Stop reach a running loop).
//
// It takes millions of lines: lines go into a ring buffer, the widget is
// refreshed on a timer with the last lines only, standard output is written
// through a 64 KiB buffer, and events are dispatched at most about once a
// millisecond.
#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "platform/dispatch_clock.h"
#include "platform/trace.h"

class TTraceConsole : public QPlainTextEdit, public ITraceSink {
 public:
  static constexpr std::size_t kKeptLines = 500;

  explicit TTraceConsole(QWidget* parent = nullptr);
  ~TTraceConsole() override;

  void WriteLine(std::string_view line) override;
  void Flush() override;

  // Standard output receives a copy of each line (a file or a pipe).
  bool CopiesToStdout() const { return copyToStdout_; }
  // The lines kept for the window, oldest first.
  std::vector<std::string> KeptLines() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();
  // The i-th kept line, oldest first.
  const std::string& KeptLine(std::size_t i) const {
    return ring_[(head_ + kKeptLines - kept_ + i) % kKeptLines];
  }
  void CopyToStdout(std::string_view line);
  void FlushStdout();

  std::vector<std::string> ring_;  // the last kKeptLines lines, a ring
  std::size_t head_ = 0;           // where the next line goes
  std::size_t kept_ = 0;
  bool dirty_ = false;
  bool copyToStdout_ = false;
  std::vector<char> out_;  // lines on their way to standard output
  std::size_t outLength_ = 0;
  QTimer refreshTimer_;
  TDispatchClock dispatchClock_;
  ITraceSink* previousSink_ = nullptr;
};
