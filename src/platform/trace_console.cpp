#include "platform/trace_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <cstdio>

namespace {

// A file or a pipe; not a terminal, and not a socket such as a desktop
// session's journal.
bool StdoutIsFileOrPipe() {
  struct stat info {};
  if (::fstat(STDOUT_FILENO, &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode);
}

char gStdoutBuffer[64 * 1024];

}  // namespace

TTraceConsole::TTraceConsole(QWidget* parent) : QPlainTextEdit(parent) {
  setWindowTitle("Quorvel trace");
  setReadOnly(true);
  setMaximumBlockCount(static_cast<int>(kKeptLines));
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(560, 360);
  copyToStdout_ = StdoutIsFileOrPipe();
  if (copyToStdout_) std::setvbuf(stdout, gStdoutBuffer, _IOFBF, sizeof gStdoutBuffer);
  refreshTimer_.setInterval(50);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { Refresh(); });
  refreshTimer_.start();
  previousSink_ = SetTraceSink(this);
}

TTraceConsole::~TTraceConsole() {
  Flush();
  if (TraceSink() == this) SetTraceSink(previousSink_);
}

void TTraceConsole::WriteLine(std::string_view line) {
  if (lines_.size() >= kKeptLines) lines_.pop_front();
  lines_.emplace_back(line);
  dirty_ = true;
  if (copyToStdout_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  auto now = std::chrono::steady_clock::now();
  if (now - lastDispatch_ >= std::chrono::milliseconds(1)) {
    lastDispatch_ = now;
    QCoreApplication::processEvents();
  }
}

void TTraceConsole::Flush() {
  if (copyToStdout_) std::fflush(stdout);
  Refresh();
}

void TTraceConsole::Refresh() {
  if (!dirty_) return;
  // Lines reach a redirected standard output within one refresh interval.
  if (copyToStdout_) std::fflush(stdout);
  // A hidden console is brought up to date when it is shown again.
  if (!isVisible()) return;
  dirty_ = false;
  QString text;
  for (const std::string& line : lines_) {
    text += QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    text += '\n';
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
