// quorvel-import as a user runs it: its exit codes, its summary and its
// warning about the cached figures of changed days.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "import/import_lock.h"
#include "import_fixture.h"
#include "market/market_fixture.h"
#include "support/built_program.h"

namespace {

struct TRun {
  int ExitCode = -1;
  std::string Output;  // stdout and stderr
};

TRun RunImporter(const std::string& arguments) {
  TRun run;
  const std::string command = std::string(QUORVEL_IMPORT_PROGRAM) + " " + arguments + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Output.append(buffer, got);
  const int status = ::pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ImportProgram, ExitCodesAndWhatItSays) {
  TImportFixture fixture;
  const std::string good = fixture.Input("AAA.csv", "Date,Close\n2020-01-02,1\n2020-01-03,x\n");
  const std::string refused = fixture.Input("NODATE.csv", "Close\n1\n");
  const std::string data = fixture.Data();

  TRun run = RunImporter("--out " + data + " " + good);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("AAA.csv:3: skipped: not a number"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("1 row skipped: 1 not a number."), std::string::npos) << run.Output;

  run = RunImporter("--out " + data + " " + refused + " " + good);
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("no date column"), std::string::npos) << run.Output;

  EXPECT_EQ(RunImporter(good).ExitCode, 2);
  EXPECT_EQ(RunImporter("--out " + data + " --bogus " + good).ExitCode, 2);
  EXPECT_EQ(RunImporter("--help").ExitCode, 0);

  // A file where the data directory should be: nothing can be written.
  fixture.dir.Write("plain", "x");
  EXPECT_EQ(RunImporter("--out " + fixture.dir.File("plain") + " " + good).ExitCode, 3);
}

TEST(ImportProgram, ChangedDaysAreNamedAndTakenOutOfTheCacheOnlyWithCache) {
  TImportFixture fixture;
  fixture.dir.Write("data/20200102.TXT", "AAA,20200102,0,0,0,1,0\r\n");
  const std::string cache = CacheBytes({{1, 1, 500, 20200102}, {2, 2, 600, 20200106}});
  fixture.dir.Write("Averages.QV", cache);
  const std::string changed = fixture.Input("AAA.csv", "Date,Close\n2020-01-02,2\n");

  TRun run = RunImporter("--out " + fixture.Data() + " " + changed);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("Changed existing days: 20200102"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("warning:"), std::string::npos) << run.Output;
  EXPECT_EQ(fixture.dir.Read("Averages.QV"), cache);

  fixture.dir.Write("data/20200102.TXT", "AAA,20200102,0,0,0,1,0\r\n");
  run = RunImporter("--out " + fixture.Data() + " --cache " + fixture.dir.File("Averages.QV") +
                    " " + changed);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output.find("warning:"), std::string::npos) << run.Output;
  EXPECT_EQ(fixture.dir.Read("Averages.QV"), CacheBytes({{2, 2, 600, 20200106}}));

  // A cache that is none is left alone, and the run says it failed.
  fixture.dir.Write("data/20200102.TXT", "AAA,20200102,0,0,0,1,0\r\n");
  fixture.dir.Write("bad.QV", "junk");
  run = RunImporter("--out " + fixture.Data() + " --cache " + fixture.dir.File("bad.QV") + " " +
                    changed);
  EXPECT_EQ(run.ExitCode, 3) << run.Output;
  EXPECT_EQ(fixture.dir.Read("bad.QV"), "junk");
}

// The importer started in the background, its output going to a file.
pid_t StartImporter(const std::string& arguments, const std::string& outFile) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string command =
        std::string(QUORVEL_IMPORT_PROGRAM) + " " + arguments + " > " + outFile + " 2>&1";
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Waits up to 30 s until done() holds; false if it never did.
bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 3000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Two imports into one data directory take turns: while one writes (here
// the test, holding the lock as an import does), the other waits and says
// so, and leaves the first one's temporary day file alone; then it imports.
TEST(ImportProgram, AnImportWaitsForAnotherIntoTheSameDirectory) {
  TImportFixture fixture;
  fixture.dir.Write("data/20200102.TXT", "AAA,20200102,0,0,0,1,0\r\n");
  const std::string input = fixture.Input("BBB.csv", "Date,Close\n2020-01-02,2\n2020-01-03,3\n");
  // What the other import is writing right now.
  const std::string live = "data/20200103.TXT.tmp.a1B2c3";
  fixture.dir.Write(live, "BBB,20200103,0,0,0,3,0\r\n");
  const std::string out = fixture.dir.File("out.txt");
  pid_t child = -1;
  int status = 0;
  const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) == child; };
  bool endedEarly = false;
  {
    const TImportLock other(fixture.Data(), nullptr);
    child = StartImporter("--out " + fixture.Data() + " " + input, out);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitUntil([&] {
      endedEarly = endedEarly || ended();
      return endedEarly || fixture.dir.Read("out.txt").find("waiting") != std::string::npos;
    }));
    EXPECT_FALSE(endedEarly) << fixture.dir.Read("out.txt");
    EXPECT_EQ(fixture.dir.Read("out.txt"), "quorvel-import: another import into " + fixture.Data() +
                                               " is writing; waiting for it to end\n");
    EXPECT_TRUE(fixture.dir.Exists(live)) << "the other import's temporary was taken";
    EXPECT_EQ(fixture.dir.Read("data/20200102.TXT"), "AAA,20200102,0,0,0,1,0\r\n");
  }
  if (!endedEarly) {
    ASSERT_TRUE(WaitUntil(ended));
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << fixture.dir.Read("out.txt");
  // Its turn: the day merged, the new one written, the other's leftover gone.
  const std::map<std::string, std::string> files = fixture.DataFiles();
  EXPECT_EQ(files, (std::map<std::string, std::string>{
                       {"20200102.TXT", "AAA,20200102,0,0,0,1,0\r\nBBB,20200102,0,0,0,2,0\r\n"},
                       {"20200103.TXT", "BBB,20200103,0,0,0,3,0\r\n"}}));
}

// With --cache it leaves a folder where Quorvel runs alone: the program's
// market update would write the changed days back into the cache. Nothing is
// imported then; once the program has ended, the same command does it all.
TEST(ImportProgram, WithACacheWhereQuorvelRunsItImportsNothingUntilItEnds) {
  TImportFixture fixture;
  fixture.dir.Write("data/20200102.TXT", "AAA,20200102,0,0,0,1,0\r\n");
  const std::string cache = CacheBytes({{1, 1, 500, 20200102}, {2, 2, 600, 20200106}});
  fixture.dir.Write("Averages.QV", cache);
  const std::string changed = fixture.Input("AAA.csv", "Date,Close\n2020-01-02,2\n");
  const std::string command =
      "--out " + fixture.Data() + " --cache " + fixture.dir.File("Averages.QV") + " " + changed;

  const pid_t program =
      Start(fixture.dir, {"--trace", "trace.txt", "data"}, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_GT(program, 0);
  // The folder is the program's before its first trace line.
  ASSERT_TRUE(WaitUntil([&] { return !fixture.dir.Read("trace.txt").empty(); }));
  TRun run = RunImporter(command);
  EXPECT_EQ(run.ExitCode, 3) << run.Output;
  EXPECT_NE(run.Output.find("quorvel-import: Quorvel is running in " + fixture.dir.Path()),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(fixture.dir.Read("data/20200102.TXT"), "AAA,20200102,0,0,0,1,0\r\n");
  EXPECT_EQ(fixture.dir.Read("Averages.QV"), cache);

  ::kill(program, SIGTERM);
  EXPECT_EQ(Wait(program), 0);
  run = RunImporter(command);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(fixture.dir.Read("data/20200102.TXT"), "AAA,20200102,0,0,0,2,0\r\n");
  EXPECT_EQ(fixture.dir.Read("Averages.QV"), CacheBytes({{2, 2, 600, 20200106}}));
}

}  // namespace
