// quorvel-import as a user runs it: its exit codes, its summary and its
// warning about the cached figures of changed days.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "import_fixture.h"
#include "market/market_fixture.h"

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

}  // namespace
