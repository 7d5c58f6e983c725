#include "platform/trace_console.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>

#include "platform/latin1.h"

TTraceConsole::TTraceConsole(QWidget* parent)
    : QPlainTextEdit(parent), TTraceLog([] { QCoreApplication::processEvents(); }) {
  setWindowTitle("Quorvel trace");
  setReadOnly(true);
  setMaximumBlockCount(static_cast<int>(kKeptLines));
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(560, 360);
  refreshTimer_.setInterval(50);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { Refresh(); });
  refreshTimer_.start();
}

TTraceConsole::~TTraceConsole() {
  Flush();
}

void TTraceConsole::Flush() {
  TTraceLog::Flush();
  Refresh();
}

void TTraceConsole::Refresh() {
  if (!HasNewLines()) return;
  // Copied lines reach their file within one refresh interval.
  HandCopy();
  // A hidden console is brought up to date when it is shown again.
  if (!isVisible()) return;
  const TTraceRing& ring = TakeLines();
  // Newlines between the lines only: one after the last would open an
  // empty block, and the block limit would drop the oldest line for it.
  QString text;
  for (std::size_t i = 0; i < ring.Count(); ++i) {
    if (i > 0) text += '\n';
    text += Latin1(ring.Line(i));
  }
  setPlainText(text);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TTraceConsole::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  Refresh();
}

void TTraceConsole::closeEvent(QCloseEvent* event) {
  // Closing the console only hides it; the program goes on.
  event->ignore();
  hide();
}
