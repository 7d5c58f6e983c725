// A disk that fails part-way through a file: while a TReadFault lives, every
// read of the chosen file (by device and inode, so also through another
// name or on another thread) from the chosen offset on fails with EIO, and
// a read that would cross the offset stops short at it.
//
// A test binary that links read_faults.cpp takes the process's read()
// through it; with no fault armed it reads as usual.
#pragma once

#include <sys/types.h>

#include <string>

class TReadFault {
 public:
  TReadFault(const std::string& path, off_t failFrom);
  ~TReadFault();
  TReadFault(const TReadFault&) = delete;
  TReadFault& operator=(const TReadFault&) = delete;

  // Whether a read of the file failed since the fault was armed.
  static bool Struck();
};
