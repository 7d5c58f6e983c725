#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/dir_services.h"

namespace {

std::atomic<bool> gUnnamed{true};

constexpr std::size_t kUniqueLength = 6;
constexpr int kNameTries = 100;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<path>.tmp." and six letters or digits, new at each call.
std::string UniqueTempPath(const std::string& path) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kUniqueLength] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's randomness (never, in practice) the clock and
    // the process make the name; a taken one is tried again.
    static std::atomic<unsigned> counter{0};
    unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761u + counter++ +
                         static_cast<unsigned long>(::time(nullptr));
    for (unsigned char& byte : random) {
      seed = seed * 6364136223846793005ul + 1442695040888963407ul;
      byte = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string name = path + ".tmp.";
  for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

bool IsUniqueChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

void SetUnnamedTempFiles(bool unnamed) {
  gUnnamed.store(unnamed, std::memory_order_relaxed);
}

bool IsTempFileOf(std::string_view name, std::string_view target) {
  if (name.size() < target.size() + 4 || name.substr(0, target.size()) != target) return false;
  std::string_view rest = name.substr(target.size());
  if (rest.substr(0, 4) != ".tmp") return false;
  rest.remove_prefix(4);
  if (rest.empty()) return true;  // the one fixed name of earlier versions
  if (rest.size() != kUniqueLength + 1 || rest.front() != '.') return false;
  for (char c : rest.substr(1))
    if (!IsUniqueChar(c)) return false;
  return true;
}

void RemoveStaleTempFilesIn(const std::string& dir,
                            const std::function<bool(std::string_view target)>& isTarget) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    const std::size_t tmp = name.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp == 0) continue;
    const std::string_view target = name.substr(0, tmp);
    if (IsTempFileOf(name, target) && isTarget(target)) stale.push_back(dir + "/" + entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : stale) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) ::unlink(name.c_str());
  }
}

void RemoveStaleTempFiles(const std::string& path) {
  const std::string target = NameOf(path);
  RemoveStaleTempFilesIn(DirectoryOf(path), [&](std::string_view name) { return name == target; });
}

TSafeFile::TSafeFile(std::string path) : path_(AbsolutePath(path)) {
  // A target the user made read-only is left alone, as a plain rewrite would.
  // (Checked for the effective user, the one that would write.)
  if (::access(path_.c_str(), F_OK) == 0 &&
      ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
    return;
  struct stat old {};
  const bool exists = ::stat(path_.c_str(), &old) == 0;
  // Mode 0666 and the umask, as any new file; the old file's mode below.
#ifdef O_TMPFILE
  // The unnamed file is given its name through /proc; without that, a
  // name from the start.
  if (gUnnamed.load(std::memory_order_relaxed) && ::access("/proc/self/fd", X_OK) == 0)
    fd_ = ::open(DirectoryOf(path_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
  if (fd_ < 0) {
    // Never an existing entry: whatever is there may be another writer's
    // file, or a FIFO.
    for (int tries = 0; fd_ < 0 && tries < kNameTries; ++tries) {
      tempPath_ = UniqueTempPath(path_);
      fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) tempPath_.clear();
  }
  if (fd_ >= 0 && exists && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
}

TSafeFile::~TSafeFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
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

// Gives the unnamed file a unique name of its own in the target's directory.
bool TSafeFile::NameTempFile() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int tries = 0; tries < kNameTries; ++tries) {
    const std::string name = UniqueTempPath(path_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
      tempPath_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TSafeFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && ::fsync(fd_) == 0;
  if (ok && tempPath_.empty()) ok = NameTempFile();
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(tempPath_.c_str(), path_.c_str()) == 0;
  if (!ok && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  return ok;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  TSafeFile file(path);
  if (!file.Created()) return false;
  if (!file.Write(bytes.data(), bytes.size())) return false;
  return file.Commit();
}
