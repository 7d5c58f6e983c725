// The trace copy: every trace line, in order, to a file, a pipe or standard
// output (the command line's --trace). Lines are gathered in large buffers
// that a thread of its own writes, so the thread writing lines never waits
// for the file system, and whoever reads the copy cannot stop the program:
// - a reader that stops reading (a pipe, a FIFO, a terminal; a file is always
//   waited for, its writes end): the writing thread waits for a free buffer
//   at most kLongestWait; then the copy's memory (kBuffers buffers) is full
//   and whole lines are left out, counted, until the reader has taken a
//   buffer's worth again. Each such gap is said on standard error with its
//   count of lines.
// - a write that fails (a reader gone, a full disk, an I/O error) ends the
//   copy with one line on standard error; the program goes on.
// - the end waits at most kLongestWait for lines still on their way.
// Every buffer holds whole lines, so a gap never cuts a line.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/short_copy.h"

class TTraceCopy {
 public:
  // Each write costs a file system several microseconds however few its
  // bytes: with buffers of 64 KiB that came to a few nanoseconds a line.
  static constexpr std::size_t kBufferSize = 1024 * 1024;
  // Buffers at most, the one being filled included: the others wait for the
  // writer thread or are being written.
  static constexpr std::size_t kBuffers = 4;
  static constexpr std::chrono::milliseconds kLongestWait{100};

  // Copies to fd, which stays open and the caller's; name is what the
  // messages call it. Messages go to messagesFd (standard error).
  TTraceCopy(int fd, std::string name, int messagesFd = 2);
  ~TTraceCopy();
  TTraceCopy(const TTraceCopy&) = delete;
  TTraceCopy& operator=(const TTraceCopy&) = delete;

  // Adds a line and its line end.
  void Append(std::string_view line) {
    if (kBufferSize - length_ > line.size()) [[likely]] {
      char* to = buffer_.data() + length_;
      CopyShort(to, line.data(), line.size());
      to[line.size()] = '\n';
      length_ += line.size() + 1;
    } else {
      AppendAfterHand(line);
    }
  }
  // Adds text whose lines each end with '\n'.
  void AppendLines(std::string_view text);
  // Hands the lines gathered so far to the writer thread.
  void Hand();
  // Hands them and waits, at most kLongestWait, until every line handed is
  // written (or left out).
  void Wait();
  // False once a write failed: lines are taken and dropped from then on.
  bool Going() const;

 private:
  class TWriter;

  void AppendAfterHand(std::string_view line);

  std::vector<char> buffer_;
  std::size_t length_ = 0;
  std::unique_ptr<TWriter> writer_;
};

// Opens path for the copy as fopen's "w" would, but never waits for a
// reader: a FIFO that nobody reads is refused. Returns the descriptor, or
// -1 with the reason in error.
int OpenTraceFile(const std::string& path, std::string& error);
