#include "platform/trace_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <cstdio>
#include <cstring>

namespace {

// A file or a pipe; not a terminal, and not a socket such as a desktop
// session's journal.
bool StdoutIsFileOrPipe() {
  struct stat info {};
  if (::fstat(STDOUT_FILENO, &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode);
}

}  // namespace

TTraceConsole::TTraceConsole(QWidget* parent) : QPlainTextEdit(parent), ring_(kKeptLines) {
  setWindowTitle("Quorvel trace");
  setReadOnly(true);
  setMaximumBlockCount(static_cast<int>(kKeptLines));
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(560, 360);
  copyToStdout_ = StdoutIsFileOrPipe();
  // Lines are gathered in our own 64 KiB buffer and written in one call.
  if (copyToStdout_) out_.resize(64 * 1024);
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
  // The slot's old text keeps its capacity: no allocation per line.
  ring_[head_].assign(line.data(), line.size());
  head_ = (head_ + 1) % kKeptLines;
  if (kept_ < kKeptLines) ++kept_;
  dirty_ = true;
  if (copyToStdout_) CopyToStdout(line);
  if (dispatchClock_.Due()) QCoreApplication::processEvents();
}

std::vector<std::string> TTraceConsole::KeptLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kept_; ++i) lines.push_back(KeptLine(i));
  return lines;
}

void TTraceConsole::CopyToStdout(std::string_view line) {
  if (out_.size() - outLength_ < line.size() + 1) {
    FlushStdout();
    if (out_.size() < line.size() + 1) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      return;
    }
  }
  std::memcpy(out_.data() + outLength_, line.data(), line.size());
  outLength_ += line.size();
  out_[outLength_++] = '\n';
}

void TTraceConsole::FlushStdout() {
  if (outLength_ > 0) std::fwrite(out_.data(), 1, outLength_, stdout);
  outLength_ = 0;
  std::fflush(stdout);
}

void TTraceConsole::Flush() {
  if (copyToStdout_) FlushStdout();
  Refresh();
}

void TTraceConsole::Refresh() {
  if (!dirty_) return;
  // Lines reach a redirected standard output within one refresh interval.
  if (copyToStdout_) FlushStdout();
  // A hidden console is brought up to date when it is shown again.
  if (!isVisible()) return;
  dirty_ = false;
  QString text;
  for (std::size_t i = 0; i < kept_; ++i) {
    const std::string& line = KeptLine(i);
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
