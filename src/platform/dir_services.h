// Directory services: the current directory, searches by extension and
// opening files by a name matched without regard to letter case (Linux file
// systems are case-sensitive; the program is not).
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

class TTextFile;

// Result codes: 0 = success, 3 = path not found.
constexpr int16_t kDirOk = 0;
constexpr int16_t kDirPathNotFound = 3;

// The program's current directory is a value of its own: changing it never
// moves the process, and every file service here and in text_file and
// safe_file takes a relative path from it, as the process would from its
// own. It starts as the process's directory (AdoptProcessDir), and is kept
// on the user-interface thread only; the workers open absolute paths.
std::string CurrentDir();
// name within dir: name itself when dir is empty or name is absolute.
std::string PathIn(const std::string& dir, const std::string& name);
// path as the program's current directory takes it (absolute paths as they are).
std::string AbsolutePath(const std::string& path);
// The directory path names (relative paths from the current one), resolved
// as the process would report it once there, when it is one that may be
// entered; kDirPathNotFound otherwise. An empty path is the current
// directory, taken as it is (as ChangeDir takes it). Readers that work in a directory take it from
// here, as a value, and open their files by it: what a command run meanwhile makes current does not
// move them.
int16_t ResolveDir(const std::string& path, std::string& resolved);
// Changes the program's current directory to path, as ResolveDir finds it.
// An empty path changes nothing and succeeds.
int16_t ChangeDir(const std::string& path);
// Start-up only: the process's directory becomes the program's current one;
// with a path, the process first moves there (false when it cannot).
bool AdoptProcessDir(const std::string& path = std::string());

// What this process may do with a file, by its permission bits as they
// apply to the process.
enum class TFileAccess {
  kMissing,     // no such file (or no way to it)
  kReadWrite,   // it may be opened for reading and writing
  kReadOnly,    // it may be read, not written
  kUnreadable,  // it exists but may not be read
};
TFileAccess FileAccess(const std::string& path);
// Whether path names an existing entry (the letter case as given).
bool FileExists(const std::string& path);

// Every reader that changes directory does it through one of these, so that
// no path out of its scope (an early return, an exception) can leave the
// program in another directory. It remembers the current directory and makes
// it current again when the scope ends, or at Restore(), whichever is first.
class TCurrentDirGuard {
 public:
  TCurrentDirGuard() : remembered_(CurrentDir()) {}
  // Remembers the current directory, then changes into dir; Result() is
  // that change's result code (an empty dir changes nothing and succeeds).
  explicit TCurrentDirGuard(const std::string& dir) : TCurrentDirGuard() {
    result_ = ChangeDir(dir);
  }
  ~TCurrentDirGuard() {
    // Left by a lack of memory, the way back may find none either: then the
    // scope ends where it is, and the command's handler, which says so,
    // makes the directory the command began in current again (a throw here
    // would end the program).
    try {
      Restore();
    } catch (const std::bad_alloc&) {
    }
  }
  TCurrentDirGuard(const TCurrentDirGuard&) = delete;
  TCurrentDirGuard& operator=(const TCurrentDirGuard&) = delete;

  int16_t Result() const { return result_; }
  // The directory the scope ends in instead of the remembered one.
  void ReturnTo(const std::string& dir) { remembered_ = dir; }
  // Makes the remembered directory current now; the end of the scope then
  // changes nothing.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    ChangeDir(remembered_);
  }

 private:
  std::string remembered_;
  int16_t result_ = kDirOk;
  bool restored_ = false;
};

// Names of the entries of the current directory (files and subdirectories
// alike, "." and ".." left out) whose name is "<stem>.<ext>" with ext equal
// to the given extension without regard to case. An empty extension matches
// names without a point.
std::vector<std::string> FindByExtension(const std::string& extension);
// The same in dir.
std::vector<std::string> FindByExtensionIn(const std::string& dir, const std::string& extension);

// A listing of one directory, taken once, that resolves names without regard
// to letter case. Readers that open many files make one of these per
// operation instead of listing the directory per file.
class TDirIndex {
 public:
  // Lists the current directory.
  TDirIndex();
  // Lists dir (nothing when it cannot be listed).
  explicit TDirIndex(const std::string& dir);
  // Returns the entry's real name: the exact name when it exists, else the
  // first entry equal to it without regard to case, else name unchanged.
  std::string Resolve(const std::string& name) const;
  std::size_t Size() const { return byLowerName_.size(); }

 private:
  std::unordered_map<std::string, std::vector<std::string>> byLowerName_;
};

// Opens name in the current directory, matching it without regard to case.
// With an index the directory is not listed again.
int16_t OpenNoCase(TTextFile& file, const std::string& name, const TDirIndex* index = nullptr);
// The same in dir, whose listing index is; the current directory is not
// used, so a worker thread can open files while the directory changes.
int16_t OpenNoCaseIn(TTextFile& file, const std::string& dir, const std::string& name,
                     const TDirIndex& index);
// The same, listing dir only when the exact name does not open.
int16_t OpenNoCaseIn(TTextFile& file, const std::string& dir, const std::string& name);
