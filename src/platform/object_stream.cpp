/*
 * Turns 16-bit numbers into bytes and back, over a buffer for input and a file or memory for
 * output. FromFile loads everything up front, so later reads only move pos_ through bytes_. A
 * failure stays in the status and turns the calls after it into failures or no-ops, so a caller
 * may run a whole sequence and check once at the end.
 */
#include "platform/object_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/collection.h"
#include "platform/dir_services.h"
#include "platform/text_file.h"

namespace {

// Reads up to count bytes at the end of bytes; false on a failed read.
bool ReadUpTo(int fd, std::vector<uint8_t>& bytes, std::size_t count) {
  // Room for count bytes is made first and trimmed to what arrived. A file that ends early still
  // gives true, so the caller checks the size.
  const std::size_t start = bytes.size();
  bytes.resize(start + count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, bytes.data() + start + got, count - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.resize(start + got);
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(start + got);
  return true;
}

}  // namespace

TInStream TInStream::FromFile(const std::string& path) {
  TInStream stream;
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    stream.status_ = kStreamInitError;
    return stream;
  }
  // The header, then no more than the points its Count announces: a file
  // that is larger, or grows while it is read, is never read whole.
  constexpr std::size_t kHeader = 8;
  constexpr std::size_t kPoint = 26;
  bool ok = ReadUpTo(fd, stream.bytes_, kHeader);
  if (ok && stream.bytes_.size() == kHeader) {
    // Count lies in bytes 2 and 3: 2C 01 is 300, which asks for at most 300 * 26 = 7800 more
    // bytes. FF FF becomes -1, and no points are read.
    const int count = static_cast<int16_t>(stream.bytes_[2] | (stream.bytes_[3] << 8));
    if (count > 0) {
      ok = ReadUpTo(fd, stream.bytes_,
                    kPoint * static_cast<std::size_t>(std::min(count, kMaxCollectionSize)));
    }
  }
  if (!ok) stream.status_ = kStreamReadError;
  ::close(fd);
  return stream;
}

bool TInStream::ReadBytes(uint8_t* out, std::size_t count) {
  if (status_ != kStreamOk || count > Remaining()) {
    // Nothing beyond the stream is read: the rest of it is consumed, the
    // caller gets zeros, and the stream stays failed.
    pos_ = bytes_.size();
    std::memset(out, 0, count);
    SetStatus(kStreamReadError);
    return false;
  }
  std::memcpy(out, bytes_.data() + pos_, count);
  pos_ += count;
  return true;
}

// After a failed read value is 0, because ReadBytes has zeroed raw.
bool TInStream::ReadU16(uint16_t& value) {
  uint8_t raw[2];
  bool ok = ReadBytes(raw, 2);
  value = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
  return ok;
}

bool TInStream::ReadI16(int16_t& value) {
  uint16_t raw = 0;
  bool ok = ReadU16(raw);
  value = static_cast<int16_t>(raw);
  return ok;
}

// A flush that fails here goes unreported; only Close returns the outcome.
TOutStream::~TOutStream() {
  if (file_) std::fclose(file_);
}

int16_t TOutStream::Create(const std::string& path) {
  if (file_) std::fclose(file_);
  inMemory_ = false;
  memory_.clear();
  file_ = std::fopen(AbsolutePath(path).c_str(), "wb");
  status_ = file_ ? kStreamOk : kStreamInitError;
  return status_;
}

void TOutStream::CreateInMemory() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  inMemory_ = true;
  memory_.clear();
  status_ = kStreamOk;
}

// Without a Create or CreateInMemory before it there is no file, and the first write sets
// kStreamWriteError.
void TOutStream::WriteBytes(const uint8_t* data, std::size_t count) {
  if (status_ != kStreamOk) return;
  if (inMemory_) {
    memory_.insert(memory_.end(), data, data + count);
  } else if (!file_ || std::fwrite(data, 1, count, file_) != count) {
    status_ = kStreamWriteError;
  }
}

void TOutStream::WriteU16(uint16_t value) {
  const uint8_t raw[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  WriteBytes(raw, 2);
}

void TOutStream::WriteI16(int16_t value) {
  WriteU16(static_cast<uint16_t>(value));
}

int16_t TOutStream::Close() {
  if (file_) {
    // The file is closed even when the flush failed, and file_ is cleared so that the destructor
    // does not close it again.
    bool flushed = std::fflush(file_) == 0;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if ((!flushed || !closed) && status_ == kStreamOk) status_ = kStreamWriteError;
  }
  return status_;
}
