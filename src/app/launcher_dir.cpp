/*
 * Chooses the directory from values passed in, so the rules do not depend on the real environment;
 * the overload without arguments supplies that.
 */
#include "app/launcher_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

bool IsAbsolute(const char* path) {
  return path && path[0] == '/';
}

std::string AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, and 16384 bytes are used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !IsAbsolute(found->pw_dir))
    return {};
  // pw_dir points into buffer, so the text is copied into the returned string before buffer goes.
  return found->pw_dir;
}

}  // namespace

TLauncherDir LauncherDir(const char* xdgDataHome, const char* home,
                         const std::string& accountHome) {
  if (IsAbsolute(xdgDataHome)) return {std::string(xdgDataHome) + "/quorvel", {}};
  const std::string base = IsAbsolute(home) ? std::string(home) : accountHome;
  if (base.empty() || base.front() != '/')
    return {{},
            "no home directory to keep the settings in (HOME is not set and the account has "
            "none); set XDG_DATA_HOME or HOME"};
  // Avoids a double slash: a home of / gives /.local/share/quorvel.
  return {(base.back() == '/' ? base : base + "/") + ".local/share/quorvel", {}};
}

TLauncherDir LauncherDir() {
  return LauncherDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), AccountHome());
}
