#include "platform/trace_console.h"

#include "platform/latin1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <cstdio>
#include <cstring>

namespace {

// A trace line is mostly 10 to 30 characters: two overlapping fixed-size
// moves copy it without calling memcpy.
inline void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    if (n > 32) {
      std::memcpy(to, from, n);
      return;
    }
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace

TTraceConsole::TTraceConsole(QWidget* parent)
    : QPlainTextEdit(parent), slots_(kSlots * kSlotSize), lengths_(kSlots), longLines_(kSlots) {
  setWindowTitle("Quorvel trace");
  setReadOnly(true);
  setMaximumBlockCount(static_cast<int>(kKeptLines));
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(560, 360);
  refreshTimer_.setInterval(50);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { Refresh(); });
  refreshTimer_.start();
  previousSink_ = SetTraceSink(this);
}

void TTraceConsole::CopyTo(std::FILE* file) {
  FlushCopy();
  copy_ = file;
  if (copy_) out_.resize(kCopyBufferSize);
}

TTraceConsole::~TTraceConsole() {
  Flush();
  if (TraceSink() == this) SetTraceSink(previousSink_);
}

// The rare cases are out of line: this runs millions of times.
void TTraceConsole::WriteLine(std::string_view line) {
  const std::size_t slot = written_++ & (kSlots - 1);
  lengths_[slot] = line.size();
  if (line.size() <= kSlotSize) [[likely]] {
    CopyBytes(slots_.data() + slot * kSlotSize, line.data(), line.size());
  } else {
    KeepLongLine(slot, line);
  }
  dirty_ = true;
  if (copy_) {
    if (kCopyBufferSize - outLength_ > line.size()) [[likely]] {
      char* to = out_.data() + outLength_;
      CopyBytes(to, line.data(), line.size());
      to[line.size()] = '\n';
      outLength_ += line.size() + 1;
    } else {
      CopyAfterFlush(line);
    }
  }
  if (dispatchClock_.Due()) [[unlikely]]
    QCoreApplication::processEvents();
}

void TTraceConsole::KeepLongLine(std::size_t slot, std::string_view line) {
  longLines_[slot].assign(line.data(), line.size());
}

std::string_view TTraceConsole::KeptLine(std::size_t i) const {
  const std::size_t slot = (written_ - KeptCount() + i) & (kSlots - 1);
  const std::size_t length = lengths_[slot];
  if (length > kSlotSize) return longLines_[slot];
  return {slots_.data() + slot * kSlotSize, length};
}

std::vector<std::string> TTraceConsole::KeptLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < KeptCount(); ++i) lines.emplace_back(KeptLine(i));
  return lines;
}

void TTraceConsole::CopyAfterFlush(std::string_view line) {
  FlushCopy();
  if (kCopyBufferSize > line.size()) {
    std::memcpy(out_.data(), line.data(), line.size());
    out_[line.size()] = '\n';
    outLength_ = line.size() + 1;
  } else {
    // Longer than the whole buffer: it goes out whole, straight away.
    std::fwrite(line.data(), 1, line.size(), copy_);
    std::fputc('\n', copy_);
  }
}

void TTraceConsole::FlushCopy() {
  if (!copy_) return;
  if (outLength_ > 0) std::fwrite(out_.data(), 1, outLength_, copy_);
  outLength_ = 0;
  std::fflush(copy_);
}

void TTraceConsole::Flush() {
  FlushCopy();
  Refresh();
}

void TTraceConsole::Refresh() {
  if (!dirty_) return;
  // Copied lines reach their file within one refresh interval.
  FlushCopy();
  // A hidden console is brought up to date when it is shown again.
  if (!isVisible()) return;
  dirty_ = false;
  // Newlines between the lines only: one after the last would open an
  // empty block, and the block limit would drop the oldest line for it.
  QString text;
  for (std::size_t i = 0; i < KeptCount(); ++i) {
    if (i > 0) text += '\n';
    const std::string_view line = KeptLine(i);
    text += Latin1(line);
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
