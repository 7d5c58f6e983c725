// The trace console: a text window of its own that shows the latest trace
// lines, over the trace log (kept lines, the copy, the dispatch of pending
// events while a long command writes lines), whose pump is Qt's event
// dispatch. The window is refreshed on a timer with the last lines only.
#pragma once

#include <QPlainTextEdit>
#include <QTimer>

#include "platform/trace_log.h"

class TTraceConsole : public QPlainTextEdit, public TTraceLog {
 public:
  explicit TTraceConsole(QWidget* parent = nullptr);
  ~TTraceConsole() override;

  // Shows the latest lines, and waits until every line is in the copy.
  void Flush() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();

  QTimer refreshTimer_;
};
