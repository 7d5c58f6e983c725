/*
 * Keeps the program's current directory as a string, and checks, lists and opens files relative to
 * it. The string is filled from the process's directory on first use; ChangeDir replaces it with a
 * resolved path, and only AdoptProcessDir moves the process itself. Checks and listings make their
 * paths absolute first, so relative ones follow the string. Opening by name tries the exact
 * spelling, then the one a directory listing gives.
 */
#include "platform/dir_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/text_file.h"
#include "platform/text_util.h"

namespace {

// Visits entries in the order the system lists them, unsorted. A directory that cannot be opened
// gives no visits, just like an empty one. The pointer closes the handle even when visit throws.
template <class Visit>
void ListDir(const char* path, Visit visit) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path), ::closedir);
  if (!dir) return;
  while (dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name);
  }
}

std::string ProcessDir() {
  std::string path(PATH_MAX, '\0');
  if (!::getcwd(path.data(), path.size())) return std::string();
  // Cuts the buffer at the terminator; otherwise the string would keep its PATH_MAX length, padded
  // with zeros.
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

std::string& Current() {
  static std::string dir = ProcessDir();
  return dir;
}

}  // namespace

std::string CurrentDir() {
  return Current();
}

bool AdoptProcessDir(const std::string& path) {
  // When the move fails, the program's current directory stays as it was.
  if (!path.empty() && ::chdir(path.c_str()) != 0) return false;
  Current() = ProcessDir();
  return true;
}

std::string AbsolutePath(const std::string& path) {
  // An absolute path first: the workers open those, and never read the
  // current directory.
  if (!path.empty() && path.front() == '/') return path;
  return PathIn(Current(), path);
}

std::string PathIn(const std::string& dir, const std::string& name) {
  if (dir.empty() || (!name.empty() && name.front() == '/')) return name;
  // Avoids a doubled slash: "/" and "a" give "/a", "/d" and "a" give "/d/a".
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

int16_t ResolveDir(const std::string& path, std::string& resolved) {
  if (path.empty()) {
    resolved = Current();
    return kDirOk;
  }
  const std::string target = AbsolutePath(path);
  // As chdir would judge it: a directory, which this process may search.
  std::unique_ptr<char, void (*)(void*)> real(::realpath(target.c_str(), nullptr), std::free);
  struct stat info {};
  // AT_EACCESS judges by the effective user, as chdir does; the default would take the real one.
  // On failure resolved is left untouched.
  if (!real || ::stat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      ::faccessat(AT_FDCWD, real.get(), X_OK, AT_EACCESS) != 0)
    return kDirPathNotFound;
  resolved = real.get();
  return kDirOk;
}

int16_t ChangeDir(const std::string& path) {
  if (path.empty()) return kDirOk;
  const std::string target = AbsolutePath(path);
  // The market update enters the data directory once a day: the same
  // directory again, when it is current, is taken as entered without the
  // realpath's look at every component of the path.
  static std::string lastTarget;
  static std::string lastResolved;
  // The second test matters once another directory has been made current since by AdoptProcessDir:
  // the same target must then be entered anew.
  if (target == lastTarget && Current() == lastResolved) return kDirOk;
  std::string resolved;
  if (ResolveDir(target, resolved) != kDirOk) return kDirPathNotFound;
  // Reached only on success, so a failed change leaves the old directory current.
  Current() = resolved;
  lastTarget = target;
  lastResolved = Current();
  return kDirOk;
}

TFileAccess FileAccess(const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  if (::access(absolute.c_str(), R_OK | W_OK) == 0) return TFileAccess::kReadWrite;
  if (::access(absolute.c_str(), R_OK) == 0) return TFileAccess::kReadOnly;
  // A file that may be written but not read also counts as kUnreadable.
  return FileExists(absolute) ? TFileAccess::kUnreadable : TFileAccess::kMissing;
}

bool FileExists(const std::string& path) {
  return ::access(AbsolutePath(path).c_str(), F_OK) == 0;
}

std::vector<std::string> FindByExtension(const std::string& extension) {
  return FindByExtensionIn(".", extension);
}

std::vector<std::string> FindByExtensionIn(const std::string& dir, const std::string& extension) {
  std::vector<std::string> found;
  ListDir(AbsolutePath(dir).c_str(), [&](const std::string& name) {
    std::size_t point = name.rfind('.');
    if (extension.empty()) {
      if (point == std::string::npos) found.push_back(name);
      return;
    }
    // A name such as ".txt" has no stem and is not found under "txt".
    if (point == std::string::npos || point == 0) return;
    if (EqualsNoCase(std::string_view(name).substr(point + 1), extension)) found.push_back(name);
  });
  return found;
}

TDirIndex::TDirIndex() : TDirIndex(".") {}

TDirIndex::TDirIndex(const std::string& dir) {
  // Entries that differ only in case share one key and are kept in listing order.
  ListDir(AbsolutePath(dir).c_str(),
          [&](const std::string& name) { byLowerName_[ToLowerAscii(name)].push_back(name); });
}

std::string TDirIndex::Resolve(const std::string& name) const {
  auto it = byLowerName_.find(ToLowerAscii(name));
  if (it == byLowerName_.end()) return name;
  // With "Data.txt" and "DATA.TXT" present, each finds itself, while "data.txt" gets whichever was
  // listed first.
  for (const std::string& real : it->second)
    if (real == name) return real;
  return it->second.front();
}

namespace {

// The exact name first; then the name the listing gives it, when another.
template <class TResolve>
int16_t OpenResolved(TTextFile& file, const std::string& dir, const std::string& name,
                     TResolve resolve) {
  if (file.Open(PathIn(dir, name)) == 0) return 0;
  int16_t exactFailure = file.Result();
  // Called only after the exact name has failed, so a listing made inside resolve costs nothing
  // when the first open succeeds.
  std::string real = resolve();
  // No other spelling exists, so a second try would be the same; the first failure is reported.
  if (real == name) return exactFailure;
  return file.Open(PathIn(dir, real));
}

}  // namespace

int16_t OpenNoCase(TTextFile& file, const std::string& name, const TDirIndex* index) {
  // The empty dir leaves name as it is. The index holds bare entry names, so a name with a
  // directory part comes back unchanged.
  return OpenResolved(file, std::string(), name,
                      [&] { return index ? index->Resolve(name) : TDirIndex().Resolve(name); });
}

int16_t OpenNoCaseIn(TTextFile& file, const std::string& dir, const std::string& name,
                     const TDirIndex& index) {
  return OpenResolved(file, dir, name, [&] { return index.Resolve(name); });
}

int16_t OpenNoCaseIn(TTextFile& file, const std::string& dir, const std::string& name) {
  return OpenResolved(file, dir, name, [&] { return TDirIndex(dir).Resolve(name); });
}
