/*
 * Cuts text into lines, numbers and strings, from a file read block by block or from a string held
 * in the same buffer. Fill alone reads the file; it replaces the whole buffer, so pos_ must have
 * reached len_ by then. The readers advance pos_ and leave their outcome in result_, while failed_
 * stops them after a read fault until the next open.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <bit>
#include <cerrno>

#include "platform/byte_mask.h"
#include "platform/dir_services.h"
#include "platform/text_util.h"

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;

int16_t OpenFailureCode(int error) {
  switch (error) {
    case ENOENT:
      return TTextFile::kFileNotFound;
    case ENOTDIR:
      return TTextFile::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return TTextFile::kAccessDenied;
    default:
      return TTextFile::kFileNotFound;
  }
}
}  // namespace

// The caller owns the descriptor returned. A negative result is -errno or kNotRegular, which Open
// turns into its own codes.
int OpenRegularFile(const std::string& path) {
  // Non-blocking: a FIFO would otherwise wait in open() for a writer that
  // never comes. Whatever was opened is then looked at (one stat before the
  // open would cost every day file a system call more).
  const int fd = ::open(AbsolutePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kNotRegular;
  }
  return fd;
}

TTextFile::~TTextFile() {
  Close();
}

int16_t TTextFile::Open(const std::string& path) {
  Close();
  failed_ = false;
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    result_ = fd == kNotRegular ? kAccessDenied : OpenFailureCode(-fd);
    return result_;
  }
  fd_ = fd;
  atEnd_ = false;
  lastWasCr_ = false;
  lineSoFar_ = 0;
  // Fill reads as many bytes as the buffer is long, and OpenText may have left it at any length,
  // even zero.
  buffer_.resize(kBufferSize);
  pos_ = len_ = 0;
  consumed_ = 0;
  result_ = 0;
  return result_;
}

void TTextFile::OpenText(std::string text) {
  Close();
  buffer_.assign(text.begin(), text.end());
  memory_ = true;
  failed_ = false;
  lastWasCr_ = false;
  pos_ = 0;
  len_ = buffer_.size();
  consumed_ = 0;
  result_ = 0;
}

int16_t TTextFile::Close() {
  if (fd_ >= 0) {
    result_ = ::close(fd_) == 0 ? 0 : kReadFault;
    fd_ = -1;
  } else if (memory_) {
    result_ = 0;
  } else {
    result_ = kNotOpen;
  }
  memory_ = false;
  pos_ = len_ = 0;
  return result_;
}

bool TTextFile::Fill() {
  if (fd_ < 0 || failed_ || atEnd_) return false;
  // The line that the buffer ends in, so far: no reader's loop then runs
  // on through an endless or enormous line.
  const char* begin = buffer_.data();
  const char* p = begin + len_;
  while (p != begin && p[-1] != '\r' && p[-1] != '\n') --p;
  // Without a line end the whole block adds to the line; otherwise only its tail counts. If the
  // last line end of 65536 bytes is at index 65000, this gives 535.
  lineSoFar_ = p == begin ? lineSoFar_ + len_ : static_cast<std::size_t>(begin + len_ - p);
  if (lineSoFar_ > kMaxLine) {
    // An overlong line ends the file here like a normal end, with no error code set.
    atEnd_ = true;
    return false;
  }
  consumed_ += len_;
  pos_ = len_ = 0;
  for (;;) {
    ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      len_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    if (errno == EINTR) continue;
    failed_ = true;
    result_ = kReadFault;
    return false;
  }
}

void TTextFile::SkipLine() {
  if (!IsOpen() || failed_) return;
  result_ = 0;
  if (lastWasCr_ && !Eof() && buffer_[pos_] == '\n') ++pos_;
  lastWasCr_ = false;
  // Scans the buffer directly: this is the inner loop of every day-file reader.
  for (;;) {
    if (AtPhysicalEnd()) return;
    const char* begin = buffer_.data() + pos_;
    const char* end = buffer_.data() + len_;
    const char* p = FindLineEnd(begin, end);
    pos_ += static_cast<std::size_t>(p - begin);
    if (p == end) continue;
    // The mark stays unread, so a further SkipLine stops at it again.
    if (*p == kEndOfText) return;
    ++pos_;
    if (*p == '\r' && !Eof() && buffer_[pos_] == '\n') ++pos_;
    return;
  }
}

const char* TTextFile::FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
#if defined(__SSE2__)
  using TBytes = TNarrowBytes;
  // Only full vectors are loaded, so nothing past end is touched; the lowest bit set in the mask
  // is the first hit. The plain loop below takes the remaining bytes.
  for (; end - p >= TBytes::kWidth; p += TBytes::kWidth) {
    const TBytes::TVector bytes = TBytes::Load(p);
    const TBytes::TVector hits =
        TBytes::Or(TBytes::Or(TBytes::Equal(bytes, '\r'), TBytes::Equal(bytes, '\n')),
                   TBytes::Equal(bytes, kEndOfText));
    if (const uint64_t mask = TBytes::Bits(hits)) return p + std::countr_zero(mask);
  }
#endif
  while (p < end && *p != '\r' && *p != '\n' && *p != kEndOfText) ++p;
  return p;
}

// The character that ends the token stays unread. For CR LF LF 7 the result is 7 and *lineEnds
// grows by 2, since an LF right after a CR is not counted again.
int32_t TTextFile::ReadNumber(int* lineEnds) {
  if (!IsOpen()) {
    result_ = kNotOpen;
    return 0;
  }
  if (failed_) return 0;
  // Blank lines before a number are passed over, but not without end.
  std::size_t skipped = 0;
  while (!Eof() && static_cast<unsigned char>(buffer_[pos_]) <= 32 && skipped++ < kMaxLine) {
    const char c = buffer_[pos_];
    if (lineEnds && (c == '\r' || (c == '\n' && !lastWasCr_))) ++*lineEnds;
    lastWasCr_ = c == '\r';
    ++pos_;
  }
  lastWasCr_ = false;
  result_ = 0;
  // Running out of data gives 0 with result_ 0, not kBadNumber.
  if (Eof()) return 0;
  std::string token;
  std::size_t length = 0;
  while (!Eof() && static_cast<unsigned char>(buffer_[pos_]) > 32 && length++ < kMaxLine) {
    // A token longer than any number cannot convert; keep it bounded.
    if (token.size() < 32) token.push_back(buffer_[pos_]);
    ++pos_;
  }
  int32_t value = 0;
  // Each counter passes kMaxLine only when its loop was stopped by the limit: the last test fails
  // but still increments it.
  if (skipped > kMaxLine || length > kMaxLine || !ParseInt32(token, value)) {
    result_ = kBadNumber;
    return 0;
  }
  return value;
}

// Characters beyond maxLength are consumed but dropped, and the line end is left for SkipLine:
// with maxLength 3, "abcdef" gives "abc" and pos_ stands after the f.
std::string TTextFile::ReadText(std::size_t maxLength) {
  std::string text;
  if (!IsOpen()) {
    result_ = kNotOpen;
    return text;
  }
  if (failed_) return text;
  result_ = 0;
  lastWasCr_ = false;
  std::size_t length = 0;
  while (!Eof() && buffer_[pos_] != '\r' && buffer_[pos_] != '\n' && length++ < kMaxLine) {
    if (text.size() < maxLength) text.push_back(buffer_[pos_]);
    ++pos_;
  }
  return text;
}
