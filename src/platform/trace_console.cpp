#include "platform/trace_console.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/latin1.h"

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

// Writes the gathered lines to the copy's file on a thread of its own, so
// that the thread writing the lines never waits for the file system; the
// buffers go round between the two. Lines reach the file in the order they
// were handed over.
class TTraceConsole::TCopyWriter {
 public:
  explicit TCopyWriter(std::FILE* out) : out_(out), thread_([this] { Run(); }) {}
  ~TCopyWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    queued_.notify_one();
    thread_.join();
  }
  TCopyWriter(const TCopyWriter&) = delete;
  TCopyWriter& operator=(const TCopyWriter&) = delete;

  // Queues the first length bytes of full (a buffer of kCopyBufferSize
  // bytes) and gives back an empty one, waiting only while every buffer is
  // still queued or being written.
  std::vector<char> Write(std::vector<char> full, std::size_t length) {
    std::unique_lock lock(mutex_);
    queue_.push_back({std::move(full), length, true});
    queued_.notify_one();
    if (spare_.empty() && buffers_ < kCopyBuffers) {
      ++buffers_;
      lock.unlock();
      return std::vector<char>(kCopyBufferSize);
    }
    written_.wait(lock, [this] { return !spare_.empty(); });
    std::vector<char> buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
  }
  // Queues bytes that are not a buffer of ours; they are dropped once written.
  void WriteOnce(std::vector<char> bytes) {
    std::lock_guard lock(mutex_);
    const std::size_t length = bytes.size();
    queue_.push_back({std::move(bytes), length, false});
    queued_.notify_one();
  }
  // Returns once everything queued is in the file.
  void Wait() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return queue_.empty() && !writing_; });
  }

 private:
  struct TChunk {
    std::vector<char> Bytes;
    std::size_t Length;
    bool Ours;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // What is queued is written before the thread ends.
      if (queue_.empty()) return;
      TChunk chunk = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
      lock.unlock();
      std::fwrite(chunk.Bytes.data(), 1, chunk.Length, out_);
      std::fflush(out_);
      lock.lock();
      writing_ = false;
      if (chunk.Ours) spare_.push_back(std::move(chunk.Bytes));
      written_.notify_all();
    }
  }

  std::FILE* const out_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable written_;
  std::deque<TChunk> queue_;
  std::vector<std::vector<char>> spare_;
  std::size_t buffers_ = 1;  // the one being filled
  bool writing_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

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
  // Every line so far reaches the old file before the copy moves on.
  writer_.reset();
  copy_ = file;
  if (copy_) {
    out_.resize(kCopyBufferSize);
    writer_ = std::make_unique<TCopyWriter>(copy_);
  }
}

TTraceConsole::~TTraceConsole() {
  Flush();
  if (TraceSink() == this) SetTraceSink(previousSink_);
}

inline void TTraceConsole::StoreLine(std::size_t n, std::string_view line) {
  const std::size_t slot = n & (kSlots - 1);
  lengths_[slot] = line.size();
  if (line.size() <= kSlotSize) [[likely]] {
    CopyBytes(slots_.data() + slot * kSlotSize, line.data(), line.size());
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
  if (copy_) {
    for (std::string_view rest = text; !rest.empty();) {
      const std::size_t n = std::min(rest.size(), kCopyBufferSize - outLength_);
      std::memcpy(out_.data() + outLength_, rest.data(), n);
      outLength_ += n;
      rest.remove_prefix(n);
      if (outLength_ == kCopyBufferSize) FlushCopy();
    }
  }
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

void TTraceConsole::CopyAfterFlush(std::string_view line) {
  FlushCopy();
  if (kCopyBufferSize > line.size()) {
    std::memcpy(out_.data(), line.data(), line.size());
    out_[line.size()] = '\n';
    outLength_ = line.size() + 1;
  } else {
    // Longer than the whole buffer: it goes out whole, straight away.
    std::vector<char> bytes(line.begin(), line.end());
    bytes.push_back('\n');
    writer_->WriteOnce(std::move(bytes));
  }
}

void TTraceConsole::FlushCopy() {
  if (!copy_ || outLength_ == 0) return;
  out_ = writer_->Write(std::move(out_), outLength_);
  outLength_ = 0;
}

void TTraceConsole::Flush() {
  FlushCopy();
  if (writer_) writer_->Wait();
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
