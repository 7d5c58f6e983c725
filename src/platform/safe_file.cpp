#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/dir_services.h"

namespace {

std::atomic<bool> gUnnamed{true};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void SetUnnamedTempFiles(bool unnamed) {
  gUnnamed.store(unnamed, std::memory_order_relaxed);
}

std::string TempPathFor(const std::string& path) {
  return path + ".tmp";
}

TSafeFile::TSafeFile(std::string path) : path_(AbsolutePath(path)), tempPath_(TempPathFor(path_)) {
  // A target the user made read-only is left alone, as a plain rewrite would.
  // (Checked for the effective user, the one that would write.)
  if (::access(path_.c_str(), F_OK) == 0 &&
      ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
    return;
#ifdef O_TMPFILE
  // The unnamed file is given its name through /proc; without that, the
  // fixed name from the start.
  if (gUnnamed.load(std::memory_order_relaxed) && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(DirectoryOf(path_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    unnamed_ = fd_ >= 0;
  }
#endif
  if (fd_ < 0) {
    // The fixed name: whatever a crash left there is ours to replace (and
    // is never opened: it might be a FIFO by now).
    ::unlink(tempPath_.c_str());
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  if (fd_ >= 0) ::fchmod(fd_, 0644);
}

TSafeFile::~TSafeFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (!unnamed_) ::unlink(tempPath_.c_str());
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
  if (ok && unnamed_) {
    // The complete file gets its temporary name only now, for the rename;
    // one left from a crash in between is replaced.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    ::unlink(tempPath_.c_str());
    ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath_.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (!ok) ok = ::linkat(fd_, "", AT_FDCWD, tempPath_.c_str(), AT_EMPTY_PATH) == 0;
    unnamed_ = false;
    if (!ok) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
  }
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
