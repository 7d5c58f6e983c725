/*
 * Takes an advisory flock by polling in the constructor and gives it up by closing the descriptor
 * in the destructor; fd_ is -1 once construction ends without the lock.
 */
#include "import/import_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

TImportLock::TImportLock(const std::string& dir, const std::atomic<bool>* cancel,
                         const std::function<void()>& waiting) {
  const std::string path = dir + "/" + kImportLockName;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) return;
  bool said = false;
  for (;;) {
    // LOCK_NB keeps the call from blocking, so that the cancel flag is looked at between tries.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      cancelled_ = true;
      break;
    }
    if (!said && waiting) waiting();
    said = true;
    std::this_thread::sleep_for(kPoll);
  }
  ::close(fd_);
  fd_ = -1;
}

TImportLock::~TImportLock() {
  if (fd_ >= 0) ::close(fd_);
}
