#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

TSafeFile::TSafeFile(std::string path) : path_(std::move(path)) {
  // A target the user made read-only is left alone, as a plain rewrite would.
  // (Checked for the effective user, the one that would write.)
  if (::access(path_.c_str(), F_OK) == 0 &&
      ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
    return;
  tempPath_ = path_ + ".tmpXXXXXX";
  fd_ = ::mkstemp(tempPath_.data());
  if (fd_ >= 0) ::fchmod(fd_, 0644);
}

TSafeFile::~TSafeFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(tempPath_.c_str());
  }
}

bool TSafeFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool TSafeFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(tempPath_.c_str(), path_.c_str()) == 0;
  if (!ok) ::unlink(tempPath_.c_str());
  return ok;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  TSafeFile file(path);
  if (!file.Created()) return false;
  if (!file.Write(bytes.data(), bytes.size())) return false;
  return file.Commit();
}
