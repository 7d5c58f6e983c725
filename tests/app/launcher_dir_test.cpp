#include "app/launcher_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(LauncherDir, FollowsTheBaseDirectoryRules) {
  struct TCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    std::string accountHome;
    std::string dir;  // empty: none, with an error
  };
  const TCase cases[] = {
      {"/x/data", "/home/u", "/home/acct", "/x/data/quorvel"},
      {nullptr, "/home/u", "/home/acct", "/home/u/.local/share/quorvel"},
      {"", "/home/u", "/home/acct", "/home/u/.local/share/quorvel"},
      // A relative XDG_DATA_HOME is not a base directory: ignored.
      {"rel/data", "/home/u", "/home/acct", "/home/u/.local/share/quorvel"},
      {nullptr, "/", "", "/.local/share/quorvel"},
      // Without a usable HOME, the account's home directory.
      {nullptr, nullptr, "/home/acct", "/home/acct/.local/share/quorvel"},
      {nullptr, "", "/home/acct", "/home/acct/.local/share/quorvel"},
      {nullptr, "relative", "/home/acct", "/home/acct/.local/share/quorvel"},
      {"/x/data", nullptr, "", "/x/data/quorvel"},
      // No home at all: no directory, and a reason.
      {nullptr, nullptr, "", ""},
      {"rel", "", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " +
                 (c.home ? c.home : "(unset)") + " " + c.accountHome);
    const TLauncherDir got = LauncherDir(c.xdgDataHome, c.home, c.accountHome);
    EXPECT_EQ(got.Dir, c.dir);
    EXPECT_EQ(got.Error.empty(), !c.dir.empty()) << got.Error;
  }
}

}  // namespace
