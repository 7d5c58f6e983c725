/*
 * Checks that replacing a file through WriteFileAtomically or TSafeFile leaves either the old
 * content or the complete new content, with no stray temporary file once a write has failed. Each
 * test works in its own temporary directory, spoils a write in one way (a kill, a rival process, a
 * size limit, a full disk, a directory in the way), then compares the target's bytes and the
 * directory's entries. The SafeFileBoth tests run once per temporary-file method. Where a process
 * must be killed or limited, a forked child does the writing and the parent does the checking.
 */
#include "platform/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/temp_dir.h"
#include "support/tiny_tmpfs.h"

namespace {

// The names directly inside dir, subdirectories and dangling links included. A set, because
// directory order is unspecified, so results compare with a plain list of names.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// Written with and without unnamed temporary files.
class SafeFileBoth : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetUnnamedTempFiles(GetParam()); }
  void TearDown() override {
    // Set back whatever the parameter was, because the setting outlives the fixture and later
    // tests run in the same process.
    SetUnnamedTempFiles(true);
    ::umask(previousUmask_);
  }
  // umask returns the mask it replaces, so this one call both fixes 022 for the test and saves
  // what TearDown restores.
  mode_t previousUmask_ = ::umask(022);
};

INSTANTIATE_TEST_SUITE_P(TempFiles, SafeFileBoth, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Unnamed") : std::string("Named");
                         });

// A write killed at any moment leaves the old file or the complete new
// one; a temporary file left by it is one of the target's, and the removal
// of stale ones at start leaves none.
TEST_P(SafeFileBoth, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  TTempDir dir;
  const std::string target = dir.File("Averages.QV");
  const std::string old(300000, 'o');
  const std::string first(700000, 'a');
  const std::string second(500000, 'b');
  // The kill has to land at different stages of a write, so the delay varies from none to 30 ms.
  for (int delayMicroseconds : {0, 50, 200, 1000, 3000, 10000, 30000}) {
    SCOPED_TRACE(delayMicroseconds);
    // Written again each round, so that the old content is once more a possible outcome.
    ASSERT_TRUE(WriteFileAtomically(target, old));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it cannot run on into the parent's checks; only the
    // kill ends it.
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
    // With the target's temporary names taken out, anything else left in the directory fails the
    // comparison.
    std::erase_if(left, [](const std::string& name) { return IsTempFileOf(name, "Averages.QV"); });
    EXPECT_EQ(left, std::set<std::string>{"Averages.QV"});
    RemoveStaleTempFiles(target);
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"Averages.QV"});
  }
}

// Two copies of the program writing one file: each write puts its own
// bytes in place whole, never the other's half-written file.
TEST_P(SafeFileBoth, TwoWritersOfOneFileNeverTakeEachOthersFile) {
  TTempDir dir;
  const std::string target = dir.File("Averages.QV");
  const std::string mine(200000, 'a');
  const std::string theirs(300000, 'b');
  ASSERT_TRUE(WriteFileAtomically(target, mine));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves by _exit, which runs no destructors, so dir stays the parent's to clean up.
  if (child == 0) {
    for (int i = 0; i < 300; ++i) WriteFileAtomically(target, theirs);
    ::_exit(0);
  }
  int failed = 0, torn = 0;
  for (int i = 0; i < 300; ++i) {
    if (!WriteFileAtomically(target, mine)) ++failed;
    // The other process may replace the file between this write and the read, so either content is
    // right; only a mixture or a partial file counts as torn.
    const std::string now = dir.Read("Averages.QV");
    if (now != mine && now != theirs) ++torn;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"Averages.QV"});
}

// The new file keeps the old one's mode whatever the umask; a first one
// gets what the umask gives.
TEST_P(SafeFileBoth, KeepsTheOldModeAndGivesANewFileTheUmasks) {
  struct TCase {
    mode_t umask;
    int oldMode;  // -1: no old file
    mode_t expected;
  };
  // A new file starts from 0666: umask 027 leaves 0640. An old 0664 must survive umask 077, which
  // would cut a newly created file to 0600.
  for (const TCase& c : {TCase{077, 0600, 0600}, TCase{022, 0600, 0600}, TCase{077, 0664, 0664},
                         TCase{022, -1, 0644}, TCase{077, -1, 0600}, TCase{027, -1, 0640}}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << " old " << c.oldMode);
    TTempDir dir;
    const std::string target = dir.File("qv.dat");
    if (c.oldMode >= 0) {
      dir.Write("qv.dat", "old");
      // chmod is not subject to the umask, so the old file gets exactly this mode.
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.oldMode)), 0);
    }
    ::umask(c.umask);
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    ::umask(022);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.expected) << std::oct << (status.st_mode & 07777);
    EXPECT_EQ(dir.Read("qv.dat"), "new");
  }
}

// A write that really fails (the file-size limit, SIGXFSZ ignored): the
// old file stays whole and no temporary file is left, whether the caller
// then commits or gives up.
TEST_P(SafeFileBoth, AFailedWriteNeverReplacesTheOldFile) {
  for (const bool commitAnyway : {true, false}) {
    SCOPED_TRACE(commitAnyway ? "commit after the failure" : "give up after the failure");
    TTempDir dir;
    const std::string target = dir.File("Averages.QV");
    const std::string old(10000, 'o');
    ASSERT_TRUE(WriteFileAtomically(target, old));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // Set in the child only, since a lowered hard limit could not be raised again. With the
      // signal ignored, a write past 4096 bytes returns an error instead of killing the process.
      const rlimit limit{4096, 4096};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
      // A lambda, so that file is destroyed on return, before _exit, which would skip its
      // destructor. Each code names the step that went wrong.
      const int code = [&] {
        TSafeFile file(target);
        if (!file.Created()) return 91;
        const std::string bytes(20000, 'n');
        if (file.Write(bytes.data(), bytes.size())) return 92;  // the limit did not bite
        if (commitAnyway && file.Commit()) return 93;
        return 0;
      }();
      ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.Read("Averages.QV"), old);
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"Averages.QV"});
  }
}

TEST(SafeFile, StaleTemporaryFilesOfTheTargetAreRemovedAndNothingElse) {
  TTempDir dir;
  // Removable names are the target's plus ".tmp", alone or followed by a dot and six letters or
  // digits. The kept ones each miss by a detail: five characters, seven, a hyphen, no dot, another
  // target.
  const std::vector<std::string> stale = {"qv.dat.tmp", "qv.dat.tmp.Ab3dE9", "qv.dat.tmp.zzzzzz"};
  const std::set<std::string> kept = {
      "qv.dat",           "qv.dat.tmp.Ab3dE", "qv.dat.tmp.Ab3dE9x", "qv.dat.tmp.Ab-dE9",
      "qv.dat.tmpAb3dE9", "Averages.QV.tmp",  "qv.dat.tmp.dir999",  "xqv.dat.tmp"};
  for (const std::string& name : stale) dir.Write(name, "left by a crash");
  for (const std::string& name : kept) dir.Write(name, "");
  std::filesystem::remove(dir.File("qv.dat.tmp.dir999"));
  std::filesystem::create_directory(dir.File("qv.dat.tmp.dir999"));  // not a file: kept
  ::symlink("nowhere", dir.File("qv.dat.tmp.link00").c_str());       // a link: removed
  RemoveStaleTempFiles(dir.File("qv.dat"));
  EXPECT_EQ(Entries(dir.Path()), kept);
}

TEST(SafeFile, AFullFileSystemKeepsTheOldFile) {
  TTempDir dir;
  // Declared after dir, so it is destroyed before the directory it is mounted on.
  TTinyTmpfs disk(dir.Path(), 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (needs root)";
  ASSERT_TRUE(WriteFileAtomically(dir.File("qv.dat"), "old\r\n"));
  // Fill the rest of the file system.
  {
    const int filler = ::open(dir.File("filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    // Writes until one fails, which leaves no room for the 8192 bytes below.
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  EXPECT_FALSE(WriteFileAtomically(dir.File("qv.dat"), std::string(8192, 'n')));
  EXPECT_EQ(dir.Read("qv.dat"), "old\r\n");
  EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"filler", "qv.dat"}));
}

TEST(SafeFile, NothingTakesTheDirectoryOfItsName) {
  TTempDir dir;
  std::filesystem::create_directories(dir.File("qv.dat"));
  TSafeFile file(dir.File("qv.dat"));
  ASSERT_TRUE(file.Created());
  EXPECT_TRUE(file.Write("x", 1));
  // Creating and writing succeed because they do not touch the target; the clash shows only here,
  // as a file cannot be renamed over a directory.
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("qv.dat")));
  // file is still alive here, so the failed Commit itself must have left no temporary name behind,
  // not the destructor.
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"qv.dat"});
}

}  // namespace
