// Writing the imported days into the data directory. Each day file is
// written whole through a temporary file renamed over it once flushed
// (WriteFileAtomically), so it is at every moment the old file or the new
// one. The flush waits for the disk, about a millisecond a file: the days
// are written by several threads side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/quote_table.h"

// The data directory's entries by lower-case name, and the extension most of
// its day files have.
class TDayFileDir {
 public:
  explicit TDayFileDir(const std::string& dir);

  bool Listed() const { return listed_; }
  const std::string& Extension() const { return extension_; }
  // The name of the date's existing day file (its long name first), or empty.
  std::string ExistingName(int32_t date, const std::string& extension) const;

 private:
  bool listed_ = false;
  std::string extension_;
  std::unordered_map<std::string, std::string> byLowerName_;
};

enum class TDayOutcome { kNotDone, kNew, kChanged, kUnchanged, kFailed };

struct TDayWriteJob {
  const TQuoteTable& Table;
  const std::vector<TQuoteTable::TDay>& Days;
  const TDayFileDir& Dir;
  std::string OutDir;
  std::string Extension;
  int Workers = 8;
  const std::atomic<bool>* Cancel = nullptr;
  // A file that could not be read or written, and why (any thread).
  std::function<void(const std::string& path, const std::string& why)> Note = {};
  // The part of the days done, between the calling thread's days.
  std::function<void(double done)> Progress = {};
};

// The outcome of each day, in the order of job.Days; a cancelled job leaves
// the days it had not begun kNotDone and their files untouched.
std::vector<TDayOutcome> WriteDays(const TDayWriteJob& job);
