// Loaded into a program with LD_PRELOAD, it makes reading one file fail
// the way a bad disk does: QUORVEL_FAULT_READ=NAME:BYTES lets the reads of
// any file whose last path part is NAME get BYTES bytes in all, then every
// further read fails with EIO.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using TRead = ssize_t (*)(int, void*, size_t);

bool IsFaultyFile(int fd, const std::string& name) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = ::readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  const char* base = std::strrchr(target, '/');
  return name == (base ? base + 1 : target);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  static const TRead real = reinterpret_cast<TRead>(::dlsym(RTLD_NEXT, "read"));
  const char* fault = std::getenv("QUORVEL_FAULT_READ");
  const char* colon = fault ? std::strrchr(fault, ':') : nullptr;
  if (colon && IsFaultyFile(fd, std::string(fault, colon))) {
    const off_t limit = std::atoll(colon + 1);
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position >= limit) {
      errno = EIO;
      return -1;
    }
    if (static_cast<off_t>(count) > limit - position) count = static_cast<size_t>(limit - position);
  }
  return real(fd, buffer, count);
}
