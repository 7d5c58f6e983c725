/*
 * Stands in for the process's read(): a TReadFault notes a file's identity and an offset in
 * globals, and read() checks its descriptor against them before calling the next read(). The
 * globals hold one fault at a time.
 */
#include "support/read_faults.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> gArmed{false};
std::atomic<bool> gStruck{false};
dev_t gDevice = 0;
ino_t gInode = 0;
off_t gFailFrom = 0;

using TRead = ssize_t (*)(int, void*, size_t);

TRead NextRead() {
  static const TRead next = reinterpret_cast<TRead>(::dlsym(RTLD_NEXT, "read"));
  return next;
}

}  // namespace

TReadFault::TReadFault(const std::string& path, off_t failFrom) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  gDevice = info.st_dev;
  gInode = info.st_ino;
  gFailFrom = failFrom;
  gStruck = false;
  // Stored last, with release order, so that a thread which sees the fault armed also sees the
  // fields above.
  gArmed.store(true, std::memory_order_release);
}

TReadFault::~TReadFault() {
  gArmed.store(false, std::memory_order_release);
}

bool TReadFault::Struck() {
  return gStruck.load();
}

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  if (gArmed.load(std::memory_order_acquire)) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_dev == gDevice && info.st_ino == gInode) {
      const off_t at = ::lseek(fd, 0, SEEK_CUR);
      if (at >= gFailFrom) {
        gStruck = true;
        errno = EIO;
        return -1;
      }
      // With gFailFrom 100, a read of 80 bytes at 60 is cut to 40.
      if (at + static_cast<off_t>(count) > gFailFrom) count = static_cast<size_t>(gFailFrom - at);
    }
  }
  return NextRead()(fd, buffer, count);
}
