#include "platform/object_stream.h"

#include <cstring>

TInStream TInStream::FromFile(const std::string& path) {
  TInStream stream;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    stream.status_ = kStreamInitError;
    return stream;
  }
  uint8_t chunk[64 * 1024];
  for (;;) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    stream.bytes_.insert(stream.bytes_.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file)) stream.status_ = kStreamReadError;
  std::fclose(file);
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

TOutStream::~TOutStream() {
  if (file_) std::fclose(file_);
}

int16_t TOutStream::Create(const std::string& path) {
  if (file_) std::fclose(file_);
  inMemory_ = false;
  memory_.clear();
  file_ = std::fopen(path.c_str(), "wb");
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
    bool flushed = std::fflush(file_) == 0;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if ((!flushed || !closed) && status_ == kStreamOk) status_ = kStreamWriteError;
  }
  return status_;
}
