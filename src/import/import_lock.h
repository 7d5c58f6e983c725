// Imports into one data directory take turns: an import holds this lock
// while it lists, merges and writes the day files, so that a second import
// neither removes the first one's live temporary files as stale nor merges
// into a day file that the first is about to replace. The lock is the
// kernel's (flock on the file kImportLockName in the data directory, made
// when missing and left there, since removing a lock file races with its
// next user): it ends with the process however the process ends.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

inline constexpr const char* kImportLockName = ".quorvel-import.lock";

class TImportLock {
 public:
  // How often a waiting import looks at the lock and at its cancel flag.
  static constexpr std::chrono::milliseconds kPoll{50};

  // Takes the lock of dir, waiting while another import holds it; waiting
  // runs once, when it must wait. A cancel meanwhile ends the wait without
  // the lock. Where the lock file cannot be made or locked (a read-only
  // directory, a file system without locks) nobody can be told apart: the
  // import goes on, and its writes fail or succeed as they would.
  TImportLock(const std::string& dir, const std::atomic<bool>* cancel,
              const std::function<void()>& waiting = {});
  ~TImportLock();
  TImportLock(const TImportLock&) = delete;
  TImportLock& operator=(const TImportLock&) = delete;

  // The wait was cancelled: the import must not write.
  bool Cancelled() const { return cancelled_; }

 private:
  int fd_ = -1;
  bool cancelled_ = false;
};
