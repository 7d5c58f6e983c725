// Permission bits do not stop root, and CI runs the tests as root: a test
// of a write that the file system refuses runs its scope as the
// unprivileged user nobody then (the effective user only, restored after).
#pragma once

#include <unistd.h>

class TUnprivilegedScope {
 public:
  TUnprivilegedScope() {
    if (::geteuid() == 0) dropped_ = ::seteuid(kNobody) == 0;
  }
  ~TUnprivilegedScope() {
    if (dropped_) (void)::seteuid(0);
  }
  TUnprivilegedScope(const TUnprivilegedScope&) = delete;
  TUnprivilegedScope& operator=(const TUnprivilegedScope&) = delete;

  // False when the tests run as root and the user could not be changed.
  bool Active() const { return ::geteuid() != 0; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool dropped_ = false;
};
