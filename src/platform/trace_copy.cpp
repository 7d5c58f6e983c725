#include "platform/trace_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/thread_start.h"

namespace {

std::size_t LineCount(const char* text, std::size_t length) {
  return static_cast<std::size_t>(std::count(text, text + length, '\n'));
}

// A message of one short line. On a pipe or a terminal it is written only if
// it can go at once: standard error may be the very pipe that stopped.
void Say(int fd, const std::string& text) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    pollfd ready{fd, POLLOUT, 0};
    if (::poll(&ready, 1, 0) != 1 || !(ready.revents & POLLOUT)) return;
  }
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// Writes the handed buffers to the file on a thread of its own; the buffers
// go round between the two threads. Lines reach the file in the order they
// were handed over.
class TTraceCopy::TWriter {
 public:
  TWriter(int fd, std::string name, int messagesFd)
      : fd_(fd),
        name_(std::move(name)),
        messagesFd_(messagesFd),
        waits_(CanStall(fd)),
        stalls_(waits_) {
    if (!StartThread(thread_, [this] { Run(); })) End("no thread can be started to write it");
  }
  ~TWriter() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    queued_.notify_one();
    // A file is written to the end; a pipe gets its chance.
    if (!written_.wait_for(lock, kLongestWait, [this] { return queue_.empty() && !writing_; }))
      abandon_ = true;
    lock.unlock();
    if (thread_.joinable()) thread_.join();
    SayLeftOut();
  }
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  // Queues the first length bytes of full (whole lines), which becomes a
  // buffer to fill, empty or not ours to keep. Waits only while every
  // buffer is queued or being written, and not longer than kLongestWait;
  // lines that found no room are left out.
  void Hand(std::vector<char>& full, std::size_t length) {
    std::unique_lock lock(mutex_);
    if (failed_) return;
    // A file is never left out of: its writes end, and a slow disk is waited for.
    if (!stalls_) {
      written_.wait(lock, [this] { return !spare_.empty() || buffers_ < kBuffers || failed_; });
    } else if (spare_.empty() && buffers_ >= kBuffers && !stalled_ &&
               !written_.wait_for(lock, kLongestWait,
                                  [this] { return !spare_.empty() || failed_; }))
      stalled_ = true;
    if (failed_) return;
    if (!spare_.empty()) {
      Queue(std::move(full), length, true);
      full = std::move(spare_.back());
      spare_.pop_back();
    } else if (buffers_ < kBuffers) {
      ++buffers_;
      Queue(std::move(full), length, true);
      full = std::vector<char>(kBufferSize);
    } else {
      leftOut_ += LineCount(full.data(), length);
      return;
    }
    // The reader took a buffer's worth again: the gap before is said.
    if (stalled_) {
      stalled_ = false;
      lock.unlock();
      SayLeftOut();
    }
  }
  // Queues bytes that are not a buffer of ours (a line longer than one).
  void HandOnce(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    if (stalls_ && (stalled_ || queue_.size() >= kBuffers)) {
      leftOut_ += LineCount(bytes.data(), bytes.size());
      return;
    }
    Queue(std::vector<char>(bytes.begin(), bytes.end()), bytes.size(), false);
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    auto done = [this] { return (queue_.empty() && !writing_) || failed_; };
    if (stalls_)
      written_.wait_for(lock, kLongestWait, done);
    else
      written_.wait(lock, done);
  }
  bool Going() const { return !failedNow_.load(std::memory_order_relaxed); }

 private:
  struct TChunk {
    std::vector<char> Bytes;
    std::size_t Length;
    bool Ours;
  };

  void Queue(std::vector<char> bytes, std::size_t length, bool ours) {
    queue_.push_back({std::move(bytes), length, ours});
    queued_.notify_one();
  }

  void Run() {
    // A reader that has gone makes a write fail with EPIPE: its signal is
    // held for this thread and taken back, so it never ends the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
      queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // What is queued is written before the thread ends.
      if (queue_.empty()) return;
      TChunk chunk = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
      const bool failed = failed_;
      lock.unlock();
      const std::size_t done = failed ? chunk.Length : Write(chunk.Bytes.data(), chunk.Length);
      lock.lock();
      writing_ = false;
      // Abandoned at the end: what is not written yet is left out. After a
      // failed write nothing more is written, which that message said.
      if (done < chunk.Length && !failed_) {
        leftOut_ += LineCount(chunk.Bytes.data() + done, chunk.Length - done);
        for (const TChunk& rest : queue_) leftOut_ += LineCount(rest.Bytes.data(), rest.Length);
        for (TChunk& rest : queue_)
          if (rest.Ours) spare_.push_back(std::move(rest.Bytes));
        queue_.clear();
      }
      if (chunk.Ours) spare_.push_back(std::move(chunk.Bytes));
      written_.notify_all();
    }
  }

  // Writes length bytes; returns how many were written before the end came
  // (a failed write, or the copy abandoned at the end).
  std::size_t Write(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
      if (waits_) {
        pollfd ready{fd_, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, 20);
        if (abandon_.load()) return done;
        if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
      }
      const std::size_t piece =
          waits_ ? std::min<std::size_t>(length - done, PIPE_BUF) : length - done;
      const ssize_t n = ::write(fd_, bytes + done, piece);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        // Someone else's descriptor may be non-blocking: wait for room.
        if (errno == EAGAIN) waits_ = true;
      } else {
        Fail(n < 0 ? errno : ENOSPC);
        return done;
      }
    }
    return done;
  }

  void Fail(int error) {
    if (error == EPIPE) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      const timespec now{0, 0};
      while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
      }
    }
    End(std::strerror(error));
  }

  // Nothing more is written, which the one line on standard error says.
  void End(const std::string& why) {
    {
      std::lock_guard lock(mutex_);
      failed_ = true;
    }
    failedNow_.store(true, std::memory_order_relaxed);
    Say(messagesFd_, "quorvel: the trace copy to " + name_ + " ends here: " + why + "\n");
  }

  void SayLeftOut() {
    std::size_t leftOut = 0;
    {
      std::lock_guard lock(mutex_);
      std::swap(leftOut, leftOut_);
    }
    if (leftOut == 0) return;
    Say(messagesFd_, "quorvel: the trace copy to " + name_ + " left out " +
                         std::to_string(leftOut) + " lines: its reader did not read them\n");
  }

  // On anything but a file a write can wait for ever: it is made only when
  // the descriptor can take it, a piece a pipe takes whole.
  static bool CanStall(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISBLK(info.st_mode));
  }

  const int fd_;
  const std::string name_;
  const int messagesFd_;
  bool waits_;  // the writer thread's own after the start
  const bool stalls_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable written_;
  std::deque<TChunk> queue_;
  std::vector<std::vector<char>> spare_;
  std::size_t buffers_ = 1;  // the one being filled
  std::size_t leftOut_ = 0;  // lines left out and not yet said
  bool writing_ = false;
  bool stop_ = false;
  bool stalled_ = false;  // a wait for room timed out; no buffer came back since
  bool failed_ = false;
  std::atomic<bool> failedNow_{false};
  std::atomic<bool> abandon_{false};
  std::thread thread_;  // started last, once the members above exist
};

TTraceCopy::TTraceCopy(int fd, std::string name, int messagesFd)
    : buffer_(kBufferSize), writer_(std::make_unique<TWriter>(fd, std::move(name), messagesFd)) {}

TTraceCopy::~TTraceCopy() {
  Hand();
}

void TTraceCopy::AppendAfterHand(std::string_view line) {
  Hand();
  if (kBufferSize > line.size()) {
    std::memcpy(buffer_.data(), line.data(), line.size());
    buffer_[line.size()] = '\n';
    length_ = line.size() + 1;
  } else {
    // Longer than the whole buffer: it goes out whole, straight away.
    std::string bytes(line);
    bytes += '\n';
    writer_->HandOnce(bytes);
  }
}

void TTraceCopy::AppendLines(std::string_view text) {
  while (!text.empty()) {
    const std::size_t room = kBufferSize - length_;
    if (text.size() <= room) {
      std::memcpy(buffer_.data() + length_, text.data(), text.size());
      length_ += text.size();
      return;
    }
    // The whole lines that fit; a buffer never ends inside a line.
    const void* lastEnd = ::memrchr(text.data(), '\n', room);
    if (lastEnd) {
      const std::size_t n =
          static_cast<std::size_t>(static_cast<const char*>(lastEnd) - text.data()) + 1;
      std::memcpy(buffer_.data() + length_, text.data(), n);
      length_ += n;
      text.remove_prefix(n);
      Hand();
    } else if (length_ > 0) {
      Hand();
    } else {
      const void* end = std::memchr(text.data(), '\n', text.size());
      const std::size_t n =
          end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1
              : text.size();
      writer_->HandOnce(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
}

void TTraceCopy::Hand() {
  if (length_ == 0) return;
  writer_->Hand(buffer_, length_);
  length_ = 0;
}

void TTraceCopy::Wait() {
  Hand();
  writer_->Wait();
}

bool TTraceCopy::Going() const {
  return writer_->Going();
}

int OpenTraceFile(const std::string& path, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO waits until somebody opens it for
  // reading, before the window or the signal handlers exist.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno == ENXIO ? "nobody reads that pipe" : std::strerror(errno);
    return -1;
  }
  // The writer waits for room itself; a descriptor of our own blocks as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}
