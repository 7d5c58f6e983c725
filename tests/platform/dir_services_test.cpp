/*
 * Checks the program's own current directory, which is kept apart from the process's. Each test
 * enters a temporary directory through a guard, moves with ChangeDir and looks at CurrentDir
 * afterwards. The first also runs the file services on relative names; the second tries
 * directories that must be refused.
 */
#include "platform/dir_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

// Resolves symbolic links, since the temporary directory may be reached through one. It throws if
// the path does not exist.
std::string Canonical(const std::string& path) {
  return std::filesystem::canonical(path).string();
}

// The program's current directory is a value: changing it never moves the
// process, and every file service takes relative paths from it.
TEST(CurrentDir, ChangesWithoutMovingTheProcessAndRelativePathsFollowIt) {
  TTempDir start;
  start.Write("data/Day.TXT", "day");
  start.Write("top.txt", "top");
  const std::filesystem::path process = std::filesystem::current_path();
  // Declared after the directory, so the guard is destroyed before it.
  TCurrentDirGuard inside(start.Path());
  EXPECT_EQ(CurrentDir(), Canonical(start.Path()));

  ASSERT_EQ(ChangeDir("data"), kDirOk);
  EXPECT_EQ(CurrentDir(), Canonical(start.File("data")));
  EXPECT_EQ(std::filesystem::current_path(), process);
  EXPECT_TRUE(FileExists("Day.TXT"));
  EXPECT_FALSE(FileExists("top.txt"));
  // The extension matches regardless of case, while the result keeps the name's spelling on disk.
  EXPECT_EQ(FindByExtension("txt"), std::vector<std::string>{"Day.TXT"});
  TTextFile file;
  EXPECT_EQ(OpenNoCase(file, "day.txt"), 0);
  EXPECT_TRUE(WriteFileAtomically("written.txt", "new"));
  EXPECT_EQ(start.Read("data/written.txt"), "new");

  ASSERT_EQ(ChangeDir(".."), kDirOk);
  EXPECT_EQ(CurrentDir(), Canonical(start.Path()));
  EXPECT_TRUE(FileExists("top.txt"));
  EXPECT_EQ(std::filesystem::current_path(), process);
}

// What chdir would refuse is refused, and the current directory stays.
TEST(CurrentDir, WhatCannotBeEnteredIsRefused) {
  TTempDir start;
  start.Write("file.txt", "");
  std::filesystem::create_directory(start.File("locked"));
  std::filesystem::create_directory(start.File("open"));
  // Searchable by anyone but "locked", which nobody may enter.
  ::chmod(start.Path().c_str(), 0755);
  ::chmod(start.File("open").c_str(), 0755);
  ::chmod(start.File("locked").c_str(), 0600);
  TCurrentDirGuard inside(start.Path());
  const std::string here = CurrentDir();
  // Permission bits do not stop the superuser, so "locked" needs an unprivileged scope. The
  // optional lets it end before the test does.
  std::optional<TUnprivilegedScope> unprivileged;
  unprivileged.emplace();
  for (const char* path : {"missing", "file.txt", "locked"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ChangeDir(path), kDirPathNotFound);
    EXPECT_EQ(CurrentDir(), here);
  }
  // Entering "open" shows that the refusals did not come from the dropped privileges alone.
  EXPECT_EQ(ChangeDir("open"), kDirOk);
  EXPECT_EQ(ChangeDir(here), kDirOk);
  unprivileged.reset();
  ::chmod(start.File("locked").c_str(), 0700);
  // An empty path succeeds and changes nothing.
  EXPECT_EQ(ChangeDir(""), kDirOk);
  EXPECT_EQ(CurrentDir(), here);
}

}  // namespace
