#include "platform/trace_console.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "platform/latin1.h"
#include "platform/short_copy.h"

namespace {

// The start of the last `lines` lines of a text that ends with a line end,
// or its beginning when it holds no more. Eight bytes a step: a day's batch
// is thousands of short lines.
const char* StartOfLastLines(const char* begin, const char* end, std::size_t lines) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  // The line end before the first of them.
  const std::size_t wanted = lines + 1;
  std::size_t seen = 0;
  const char* at = end;
  while (at - begin >= 8) {
    uint64_t word;
    std::memcpy(&word, at - 8, 8);
    const uint64_t t = word ^ (kOnes * '\n');
    // The top bit of every byte that is a line end, exactly.
    const uint64_t ends = ~(((t & kLow7) + kLow7) | t) & ~kLow7;
    // Their number: one bit a byte, summed into the top byte (a popcount
    // instruction is not there on every processor of this kind).
    const auto found = static_cast<std::size_t>(((ends >> 7) * kOnes) >> 56);
    if (seen + found >= wanted) break;
    seen += found;
    at -= 8;
  }
  for (; at > begin; --at) {
    if (at[-1] == '\n' && ++seen == wanted) return at;
  }
  return begin;
}

// Calls take with each line of the text between start and end, whose lines
// end with '\n' (the last one may not).
template <class TTake>
void ForEachLine(const char* start, const char* const end, TTake take) {
  while (start < end) {
    const void* lineEnd = std::memchr(start, '\n', static_cast<std::size_t>(end - start));
    const char* stop = lineEnd ? static_cast<const char*>(lineEnd) : end;
    take(std::string_view(start, static_cast<std::size_t>(stop - start)));
    start = stop + 1;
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

void TTraceConsole::CopyTo(int fd, std::string name) {
  // Every line so far reaches the old file before the copy moves on.
  copy_.reset();
  if (fd >= 0) copy_ = std::make_unique<TTraceCopy>(fd, std::move(name));
}

bool TTraceConsole::CopiesLines() const {
  return copy_ && copy_->Going();
}

TTraceConsole::~TTraceConsole() {
  Flush();
  if (TraceSink() == this) SetTraceSink(previousSink_);
}

inline void TTraceConsole::StoreLine(std::size_t n, std::string_view line) {
  const std::size_t slot = n & (kSlots - 1);
  lengths_[slot] = line.size();
  if (line.size() <= kSlotSize) [[likely]] {
    CopyShort(slots_.data() + slot * kSlotSize, line.data(), line.size());
  } else {
    KeepLongLine(slot, line);
  }
}

inline void TTraceConsole::KeepLine(std::string_view line) {
  StoreLine(written_++, line);
}

// The rare cases are out of line: this runs millions of times.
void TTraceConsole::WriteLine(std::string_view line) {
  KeepLine(line);
  dirty_ = true;
  if (copy_) copy_->Append(line);
  if (dispatchClock_.Due()) [[unlikely]]
    QCoreApplication::processEvents();
}

void TTraceConsole::WriteLines(std::string_view text, std::size_t count) {
  if (count == 0) return;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  if (count >= kKeptLines) {
    // Only its last lines can be shown, and only if the window is refreshed
    // before more come: they are kept as text until then.
    const char* start = StartOfLastLines(begin, end, kKeptLines);
    pendingText_.assign(start, end);
    pendingFirst_ = written_ + count - kKeptLines;
    pending_ = true;
    written_ += count;
  } else {
    ForEachLine(begin, end, [this](std::string_view line) { KeepLine(line); });
  }
  dirty_ = true;
  if (copy_) copy_->AppendLines(text);
  if (dispatchClock_.Due()) QCoreApplication::processEvents();
}

void TTraceConsole::KeepLongLine(std::size_t slot, std::string_view line) {
  longLines_[slot].assign(line.data(), line.size());
}

void TTraceConsole::StorePending() {
  if (!pending_) return;
  pending_ = false;
  // Slots of pending lines that are no longer among the last lines may
  // hold later lines by now.
  const std::size_t firstKept = written_ - KeptCount();
  std::size_t n = pendingFirst_;
  ForEachLine(pendingText_.data(), pendingText_.data() + pendingText_.size(),
              [&](std::string_view line) {
                if (n >= firstKept) StoreLine(n, line);
                ++n;
              });
}

std::string_view TTraceConsole::KeptLine(std::size_t i) const {
  const std::size_t slot = (written_ - KeptCount() + i) & (kSlots - 1);
  const std::size_t length = lengths_[slot];
  if (length > kSlotSize) return longLines_[slot];
  return {slots_.data() + slot * kSlotSize, length};
}

std::vector<std::string> TTraceConsole::KeptLines() {
  StorePending();
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < KeptCount(); ++i) lines.emplace_back(KeptLine(i));
  return lines;
}

void TTraceConsole::FlushCopy() {
  if (copy_) copy_->Hand();
}

void TTraceConsole::Flush() {
  if (copy_) copy_->Wait();
  Refresh();
}

void TTraceConsole::Refresh() {
  if (!dirty_) return;
  // Copied lines reach their file within one refresh interval.
  FlushCopy();
  // A hidden console is brought up to date when it is shown again.
  if (!isVisible()) return;
  dirty_ = false;
  StorePending();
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
