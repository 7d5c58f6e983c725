#include "platform/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/temp_dir.h"
#include "support/tiny_tmpfs.h"

namespace {

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// A write killed at any moment leaves the old file or the complete new
// one; a temporary file can only be the one fixed name, and the next write
// leaves none.
class SafeFileKilled : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetUnnamedTempFiles(GetParam()); }
  void TearDown() override { SetUnnamedTempFiles(true); }
};

INSTANTIATE_TEST_SUITE_P(TempFiles, SafeFileKilled, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Unnamed") : std::string("FixedName");
                         });

TEST_P(SafeFileKilled, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  TTempDir dir;
  const std::string target = dir.File("Averages.QV");
  const std::string old(300000, 'o');
  const std::string first(700000, 'a');
  const std::string second(500000, 'b');
  for (int delayMicroseconds : {0, 50, 200, 1000, 3000, 10000, 30000}) {
    SCOPED_TRACE(delayMicroseconds);
    ASSERT_TRUE(WriteFileAtomically(target, old));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        WriteFileAtomically(target, first);
        WriteFileAtomically(target, second);
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicroseconds));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = dir.Read("Averages.QV");
    EXPECT_TRUE(now == old || now == first || now == second) << now.size() << " bytes";
    std::set<std::string> left = Entries(dir.Path());
    left.erase("Averages.QV.tmp");
    EXPECT_EQ(left, std::set<std::string>{"Averages.QV"});
    ASSERT_TRUE(WriteFileAtomically(target, old));
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"Averages.QV"});
  }
}

TEST(SafeFile, ATemporaryFileLeftBehindIsReplacedAndGone) {
  TTempDir dir;
  dir.Write("qv.dat.tmp", "left by a crash");
  ASSERT_TRUE(WriteFileAtomically(dir.File("qv.dat"), "new\r\n"));
  EXPECT_EQ(dir.Read("qv.dat"), "new\r\n");
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"qv.dat"});
}

TEST(SafeFile, AFullFileSystemKeepsTheOldFile) {
  TTempDir dir;
  TTinyTmpfs disk(dir.Path(), 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (needs root)";
  ASSERT_TRUE(WriteFileAtomically(dir.File("qv.dat"), "old\r\n"));
  // Fill the rest of the file system.
  {
    const int filler = ::open(dir.File("filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  EXPECT_FALSE(WriteFileAtomically(dir.File("qv.dat"), std::string(8192, 'n')));
  EXPECT_EQ(dir.Read("qv.dat"), "old\r\n");
  EXPECT_EQ(Entries(dir.Path()).count("qv.dat.tmp"), 0u);
}

TEST(SafeFile, NothingTakesTheDirectoryOfItsName) {
  TTempDir dir;
  std::filesystem::create_directories(dir.File("qv.dat"));
  TSafeFile file(dir.File("qv.dat"));
  ASSERT_TRUE(file.Created());
  EXPECT_TRUE(file.Write("x", 1));
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("qv.dat")));
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"qv.dat"});
}

}  // namespace
