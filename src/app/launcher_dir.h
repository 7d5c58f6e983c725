// Where the program works when the desktop's launcher starts it: the
// per-user data directory "quorvel" under the XDG base directory for data.
//
// The base-directory rules: XDG_DATA_HOME when it is set to an absolute
// path; a relative one is ignored, as is an empty one; else
// $HOME/.local/share. A HOME that is unset, empty or relative gives way to
// the home directory of the user's account; without any home there is no
// directory to work in.
#pragma once

#include <string>

struct TLauncherDir {
  std::string Dir;    // empty when there is none
  std::string Error;  // why there is none
};

// xdgDataHome and home as the environment has them (nullptr: unset);
// accountHome is the account's home directory (empty: unknown).
TLauncherDir LauncherDir(const char* xdgDataHome, const char* home, const std::string& accountHome);
// The same for this process's environment and account.
TLauncherDir LauncherDir();
