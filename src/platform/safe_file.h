// Writing a file so that it is never lost half-way: the bytes go to a
// temporary file in the same directory, which is renamed over the target
// only when complete and flushed. On any failure the old file stays as it
// was and the temporary file is removed.
//
// No temporary file outlives a crash: where the file system has them, the
// bytes go to an unnamed file (O_TMPFILE), which is given a name only once
// complete, just before the rename; elsewhere the temporary file has one
// fixed name per target (TempPathFor), which the next write reuses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Returns true when the target now holds exactly the given bytes.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// The one temporary name of a target: "<path>.tmp".
std::string TempPathFor(const std::string& path);
// Whether unnamed temporary files are tried first (the default); for tests
// of file systems that have none.
void SetUnnamedTempFiles(bool unnamed);

// A file being written in place of path; Commit renames it over path.
class TSafeFile {
 public:
  explicit TSafeFile(std::string path);
  ~TSafeFile();  // removes the temporary file unless committed
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  // The temporary file could be created.
  bool Created() const { return fd_ >= 0; }
  bool Write(const void* data, std::size_t size);
  // Flushes, closes and renames; false (old file kept) on any failure.
  bool Commit();

 private:
  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  bool unnamed_ = false;  // an O_TMPFILE file, with no name until Commit
  bool failed_ = false;
};
