// A tiny file system (tmpfs) mounted over a test's directory for the
// scope, for writes into a full file system. Mounting needs root (as in
// CI); where it is not allowed, Mounted() is false and the test skips.
#pragma once

#include <sys/mount.h>

#include <string>

class TTinyTmpfs {
 public:
  TTinyTmpfs(const std::string& dir, int kibibytes) : dir_(dir) {
    const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0700";
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TTinyTmpfs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  TTinyTmpfs(const TTinyTmpfs&) = delete;
  TTinyTmpfs& operator=(const TTinyTmpfs&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};
