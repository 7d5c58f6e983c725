// Writing a file so that it is never lost half-way: the bytes go to a
// temporary file in the same directory, which is renamed over the target
// only when complete and flushed. On any failure the old file stays as it
// was and the temporary file is removed.
//
// Every write has a temporary name of its own ("<target>.tmp.XXXXXX"), so
// two writers of one target never take each other's file. Where the file
// system has them, the bytes go to an unnamed file (O_TMPFILE), which is
// given its name only once complete, just before the rename; a crash can
// then leave a temporary file only in that instant (RemoveStaleTempFiles).
//
// The new file keeps the old file's mode; a file written for the first time
// gets the mode the umask gives (0666 less the umask).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Returns true when the target now holds exactly the given bytes.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Whether name (a directory entry) is a temporary file of a write of target
// (a file name in the same directory): "<target>.tmp" or
// "<target>.tmp.XXXXXX".
bool IsTempFileOf(std::string_view name, std::string_view target);
// Removes what writes of path that never ended left in its directory (files
// and links only). Only for a caller that knows nobody else writes path now.
void RemoveStaleTempFiles(const std::string& path);
// The same for every target of a directory that isTarget accepts (by its
// name), in one listing of it.
void RemoveStaleTempFilesIn(const std::string& dir,
                            const std::function<bool(std::string_view target)>& isTarget);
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
  // Flushes, closes and renames; false (old file kept) on any failure,
  // a failed Write before it included.
  bool Commit();

 private:
  bool NameTempFile();

  std::string path_;
  std::string tempPath_;  // empty while the file is unnamed
  int fd_ = -1;
  bool failed_ = false;
};
