#include "platform/dir_services.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "platform/text_file.h"
#include "platform/text_util.h"

namespace {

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

}  // namespace

std::string CurrentDir() {
  std::string path(PATH_MAX, '\0');
  if (!::getcwd(path.data(), path.size())) return std::string();
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

std::string PathIn(const std::string& dir, const std::string& name) {
  if (dir.empty() || (!name.empty() && name.front() == '/')) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

int16_t ChangeDir(const std::string& path) {
  if (path.empty()) return kDirOk;
  return ::chdir(path.c_str()) == 0 ? kDirOk : kDirPathNotFound;
}

TFileAccess FileAccess(const std::string& path) {
  if (::access(path.c_str(), R_OK | W_OK) == 0) return TFileAccess::kReadWrite;
  if (::access(path.c_str(), R_OK) == 0) return TFileAccess::kReadOnly;
  return FileExists(path) ? TFileAccess::kUnreadable : TFileAccess::kMissing;
}

bool FileExists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

std::vector<std::string> FindByExtension(const std::string& extension) {
  std::vector<std::string> found;
  ListDir(".", [&](const std::string& name) {
    std::size_t point = name.rfind('.');
    if (extension.empty()) {
      if (point == std::string::npos) found.push_back(name);
      return;
    }
    if (point == std::string::npos || point == 0) return;
    if (EqualsNoCase(std::string_view(name).substr(point + 1), extension)) found.push_back(name);
  });
  return found;
}

TDirIndex::TDirIndex() : TDirIndex(".") {}

TDirIndex::TDirIndex(const std::string& dir) {
  ListDir(dir.c_str(),
          [&](const std::string& name) { byLowerName_[ToLowerAscii(name)].push_back(name); });
}

std::string TDirIndex::Resolve(const std::string& name) const {
  auto it = byLowerName_.find(ToLowerAscii(name));
  if (it == byLowerName_.end()) return name;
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
  std::string real = resolve();
  if (real == name) return exactFailure;
  return file.Open(PathIn(dir, real));
}

}  // namespace

int16_t OpenNoCase(TTextFile& file, const std::string& name, const TDirIndex* index) {
  return OpenResolved(file, std::string(), name,
                      [&] { return index ? index->Resolve(name) : TDirIndex().Resolve(name); });
}

int16_t OpenNoCaseIn(TTextFile& file, const std::string& dir, const std::string& name,
                     const TDirIndex& index) {
  return OpenResolved(file, dir, name, [&] { return index.Resolve(name); });
}
