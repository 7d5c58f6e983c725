// Object streams over files: each object is its 16-bit type number followed
// by its own data; all numbers little-endian. A collection (type 50) holds
// Count, Limit, Delta (signed 16-bit each) and then its items as objects;
// the item types register beside their classes (store/day_point.h).
//
// Status codes, as the program's streams report them: 0 ok, negative on
// error. Nothing outside the stream's bytes is ever read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int16_t kStreamOk = 0;
constexpr int16_t kStreamError = -1;
constexpr int16_t kStreamInitError = -2;  // the file could not be opened or created
constexpr int16_t kStreamReadError = -3;  // read past the end of the stream
constexpr int16_t kStreamWriteError = -4;
constexpr int16_t kStreamGetError = -5;  // a type number that is not registered
constexpr int16_t kStreamPutError = -6;

constexpr uint16_t kCollectionStreamType = 50;

// Reads a stream held in memory (a whole file is small: 26 bytes a day).
class TInStream {
 public:
  TInStream() = default;
  explicit TInStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Reads a collection stream from a regular file, opened without blocking:
  // its 8-byte header and at most the points its Count announces (never more
  // than the collection maximum). Status kStreamInitError when it cannot be
  // opened or is no regular file.
  static TInStream FromFile(const std::string& path);

  bool ReadBytes(uint8_t* out, std::size_t count);
  bool ReadU16(uint16_t& value);
  bool ReadI16(int16_t& value);

  int16_t Status() const { return status_; }
  void SetStatus(int16_t status) {
    if (status_ == kStreamOk) status_ = status;
  }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t pos_ = 0;
  int16_t status_ = kStreamOk;
};

// Writes a stream to a file, buffered.
class TOutStream {
 public:
  TOutStream() = default;
  ~TOutStream();
  TOutStream(const TOutStream&) = delete;
  TOutStream& operator=(const TOutStream&) = delete;

  // Creates (truncates) the file; status kStreamInitError when that fails.
  int16_t Create(const std::string& path);
  // Collects the bytes in memory only; for tests.
  void CreateInMemory();
  void WriteBytes(const uint8_t* data, std::size_t count);
  void WriteU16(uint16_t value);
  void WriteI16(int16_t value);
  // Flushes and closes; a failure of either sets kStreamWriteError.
  int16_t Close();

  int16_t Status() const { return status_; }
  const std::vector<uint8_t>& Bytes() const { return memory_; }

 private:
  std::FILE* file_ = nullptr;
  bool inMemory_ = false;
  std::vector<uint8_t> memory_;
  int16_t status_ = kStreamOk;
};
