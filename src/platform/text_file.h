// The 8-bit text file reader shared by every reader of day files, the names
// list and the settings file.
//
// Reading rules:
//  - A line ends with CR, and one LF directly after the CR belongs to that
//    line end. A bare LF (no CR before it) also ends a line, because text
//    files written on Linux end their lines that way; CR LF files read
//    exactly as their CR rule says.
//  - The text ends at the physical end of the file or at the first Ctrl-Z
//    (26). Reading at the end yields 26 and does not advance.
//  - Every operation leaves a result code (0 = success) in Result().
//    Once a read has failed, every further read does nothing and yields the
//    end character, so loops over file contents always end.
//
//  - Only regular files are opened, and without blocking: a FIFO, a device
//    or a directory gives kAccessDenied, as a file that cannot be read.
//  - A line longer than kMaxLine ends the text (at the end of the buffer
//    in which it passes that length), so that no reader's loop runs on
//    through an endless or enormous line; no real text has such a line.
//
// The file is read through a 64 KiB buffer: never one system call per
// character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Opens path for reading when it is a regular file, without blocking. The
// descriptor, or kNotRegular, or minus the errno of the failed open.
constexpr int kNotRegular = -100000;
int OpenRegularFile(const std::string& path);

class TTextFile {
 public:
  static constexpr char kEndOfText = 26;
  static constexpr std::size_t kMaxLine = 1 << 20;

  // Result codes, as the program's file services report them.
  static constexpr int16_t kFileNotFound = 2;
  static constexpr int16_t kPathNotFound = 3;
  static constexpr int16_t kAccessDenied = 5;
  static constexpr int16_t kReadFault = 100;
  static constexpr int16_t kNotOpen = 103;
  static constexpr int16_t kBadNumber = 106;

  TTextFile() = default;
  ~TTextFile();
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  // Opens the file at path (as given: no case folding here) for reading.
  int16_t Open(const std::string& path);
  // Opens an in-memory text; for tests and for readers of strings.
  void OpenText(std::string text);
  int16_t Close();
  bool IsOpen() const { return fd_ >= 0 || memory_; }

  // True at the physical end and when the next character is Ctrl-Z.
  // Inline: these are called once per character by every reader.
  bool Eof() {
    if (!IsOpen() || failed_) return true;
    if (AtPhysicalEnd()) return true;
    return buffer_[pos_] == kEndOfText;
  }
  // Returns the next byte (CR and LF included), or 26 at the end.
  char ReadChar() {
    if (!IsOpen()) {
      result_ = kNotOpen;
      return kEndOfText;
    }
    if (failed_) return kEndOfText;
    result_ = 0;
    if (AtPhysicalEnd()) return kEndOfText;
    char c = buffer_[pos_];
    if (c != kEndOfText) ++pos_;
    lastWasCr_ = c == '\r';
    return c;
  }
  // Consumes characters up to and including the next line end.
  void SkipLine();

  // For scanners that take whole lines from the buffer instead of one
  // ReadChar each. Buffered() gives the bytes buffered from the position on,
  // refilling first when none are left; it is empty at the physical end, on
  // failure and when not open. The bytes may hold a Ctrl-Z: the text ends
  // there for the scanner too. Consume(n) passes over the next n of them
  // (none a Ctrl-Z) exactly as n ReadChar calls would, the CR LF rule of
  // SkipLine included.
  std::string_view Buffered() {
    if (!IsOpen() || failed_ || AtPhysicalEnd()) return {};
    return {buffer_.data() + pos_, len_ - pos_};
  }
  void Consume(std::size_t count) {
    if (!IsOpen() || failed_ || count == 0) return;
    result_ = 0;
    pos_ += count;
    lastWasCr_ = buffer_[pos_ - 1] == '\r';
  }
  // The first CR, LF or Ctrl-Z in [begin, end), or end.
  static const char* FindLineEnd(const char* begin, const char* end);

  // Settings-file reads. A number: characters 0..32 before it are skipped,
  // the characters up to the next one of 0..32 (or the end) are converted;
  // at the end it reads as 0 with no failure; anything that is not a signed
  // 32-bit decimal gives 0 and the result kBadNumber, which (unlike a
  // failed read) does not stop the reads that follow. lineEnds, when
  // given, is raised by the line ends passed over before the number. A
  // text: the rest of the line, cut to maxLength. Neither skips the line end
  // afterwards (call SkipLine). Each passes over at most kMaxLine
  // characters.
  int32_t ReadNumber(int* lineEnds = nullptr);
  std::string ReadText(std::size_t maxLength);

  int16_t Result() const { return result_; }
  // A read of the file failed (the text then ended there); unlike Result(),
  // not cleared by the operations after it.
  bool ReadFailed() const { return failed_; }
  // Bytes handed out so far; for benchmarks.
  uint64_t Position() const { return consumed_ + pos_; }

 private:
  bool Fill();  // refills the buffer; false at the physical end or on failure
  bool AtPhysicalEnd() { return pos_ >= len_ && !Fill(); }

  int fd_ = -1;
  bool memory_ = false;
  bool failed_ = false;
  bool atEnd_ = false;  // the last read() found the physical end
  // The last character handed out was a CR: an LF right after it is part of
  // that line end, not a line end of its own.
  bool lastWasCr_ = false;
  std::size_t lineSoFar_ = 0;  // bytes since the last line end, up to the buffer
  int16_t result_ = 0;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  uint64_t consumed_ = 0;
};
