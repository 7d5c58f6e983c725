// A lock on a directory, held for the life of the object, that tells a copy
// of the program whether another copy works in the same directory. The
// lock is the kernel's (flock on the directory itself): it ends with the
// process however the process ends, and leaves no file behind.
#pragma once

#include <string>

class TFolderLock {
 public:
  explicit TFolderLock(const std::string& dir);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  // Another process holds the lock. False also where the directory cannot
  // be locked at all (a file system without locks): then nobody can tell.
  bool HeldElsewhere() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};
