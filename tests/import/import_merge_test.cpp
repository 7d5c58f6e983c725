/*
 * Checks what an import does to day files that already exist, and what pruning does to the cache
 * of averages. The import tests lay out a data directory, run ImportCsv on small CSV files and
 * look at the files and the summary it leaves. Inode numbers tell a file left alone from one
 * replaced by equal bytes. The last test kills forked imports among their writes and compares the
 * remains with two snapshots: the directory before them, and a second directory where the same
 * import ran undisturbed.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "import/cache_prune.h"
#include "import/csv_import.h"
#include "import_fixture.h"
#include "market/market_fixture.h"

namespace {

using TFiles = std::map<std::string, std::string>;

// A file replaced by renaming a new one over it gets another inode, even with the same bytes, so
// an equal number before and after shows that no such replacement took place. If stat fails, the
// zeroed struct gives 0.
ino_t Inode(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

TEST(ImportMerge, ReplacesTheImportedCodesLinesKeepsTheRestAndReportsChangedDays) {
  TImportFixture fixture;
  // Lower-case extensions: the directory's own extension is kept for new days.
  fixture.dir.Write("data/20200102.txt",
                    "AAA,20200102,1,1,1,1,1\r\nOLD,20200102,5,5,5,5,5\r\nAAA,20200102,2,2,2,2,2\n");
  fixture.dir.Write("data/200103.txt", "BBB,200103,3,3,3,3,3\r\n");
  // Already the exact line that a close of 7 produces, so the merge finds nothing to change.
  fixture.dir.Write("data/20200106.txt", "AAA,20200106,0,0,0,7,0\r\n");
  fixture.dir.Write("data/20200108.txt", "OLD,20200108,6,6,6,6,6\r\n");
  const ino_t unchanged = Inode(fixture.dir.File("data/20200106.txt"));

  const TImportSummary summary = fixture.Import({fixture.Input(
      "AAA.csv", "Date,Close\n2020-01-02,9\n2020-01-03,8\n2020-01-06,7\n2020-01-07,6\n")});

  // Both AAA lines of 20200102 give way to one, with 0 in the columns the CSV lacks. The six-digit
  // file keeps its name and its BBB line, while the line added to it has an eight-digit date.
  EXPECT_EQ(fixture.DataFiles(),
            (TFiles{{"20200102.txt", "AAA,20200102,0,0,0,9,0\r\nOLD,20200102,5,5,5,5,5\r\n"},
                    {"200103.txt", "AAA,20200103,0,0,0,8,0\r\nBBB,200103,3,3,3,3,3\r\n"},
                    {"20200106.txt", "AAA,20200106,0,0,0,7,0\r\n"},
                    {"20200107.txt", "AAA,20200107,0,0,0,6,0\r\n"},
                    {"20200108.txt", "OLD,20200108,6,6,6,6,6\r\n"}}));
  // Only days that had a file and now differ are listed: 20200107 is new, 20200106 came out the
  // same, and 20200108 is not in the input.
  EXPECT_EQ(summary.ChangedDates, (std::vector<int32_t>{20200102, 20200103}));
  EXPECT_EQ(summary.NewDays, 1);
  EXPECT_EQ(summary.UnchangedDays, 1);
  EXPECT_EQ(summary.Extension, "txt");
  // A day that already held the rows is not written again.
  EXPECT_EQ(Inode(fixture.dir.File("data/20200106.txt")), unchanged);
}

TEST(ImportMerge, ADayFileThatCannotBeReadIsLeftAndCounted) {
  TImportFixture fixture;
  // A directory under a day file's name cannot be read as a file, whatever rights the test runs
  // with.
  std::filesystem::create_directories(fixture.dir.File("data/20200102.TXT"));
  const TImportSummary summary =
      fixture.Import({fixture.Input("AAA.csv", "Date,Close\n2020-01-02,9\n2020-01-03,8\n")});
  EXPECT_EQ(summary.FailedDays, 1);
  EXPECT_EQ(summary.NewDays, 1);
  EXPECT_TRUE(std::filesystem::is_directory(fixture.dir.File("data/20200102.TXT")));
}

TEST(CachePrune, TakesOutEveryPointOfTheDaysAndKeepsTheRestAsTheProgramWritesIt) {
  TTempDir dir;
  const std::string path = dir.File("Averages.QV");
  dir.Write("Averages.QV", CacheBytes({{1, 1, 500, 20200102},
                                       {2, 2, 600, 20200103},
                                       {3, 3, 700, 20200106},
                                       {4, 4, 800, 20200103},
                                       {5, 5, 900, 20200107}},
                                      230, 20));
  // The last value of a point is its date. Points 2, 4 and 5 match, two dates between them, and
  // 20200110 matches none, hence 3 removed.
  const TPruneOutcome outcome = PruneAveragesCache(path, {20200103, 20200107, 20200110});
  EXPECT_EQ(outcome.Result, TPruneResult::kPruned);
  EXPECT_EQ(outcome.Removed, 3);
  EXPECT_EQ(dir.Read("Averages.QV"),
            CacheBytes({{1, 1, 500, 20200102}, {3, 3, 700, 20200106}}, 230, 20));

  // Nothing of those days cached: the file is not written at all.
  const ino_t before = Inode(path);
  EXPECT_EQ(PruneAveragesCache(path, {20200110}).Removed, 0);
  EXPECT_EQ(Inode(path), before);

  EXPECT_EQ(PruneAveragesCache(dir.File("none.QV"), {20200102}).Result, TPruneResult::kNoCache);
  dir.Write("bad.QV", "not a cache at all");
  EXPECT_EQ(PruneAveragesCache(dir.File("bad.QV"), {20200102}).Result, TPruneResult::kNotACache);
  EXPECT_EQ(dir.Read("bad.QV"), "not a cache at all");
}

// Rows of many days over a data directory that holds other lines for each.
std::string ManyDays(int days, const std::string& close) {
  std::string text = "Date,Close\n";
  // Months of 28 days keep each date valid and distinct: d = 0 gives 19300101, d = 28 gives
  // 19300201, d = 336 gives 19310101 and d = 599 gives 19311012.
  for (int d = 0; d < days; ++d)
    text += std::to_string(19300000 + (d / 28 % 12 + 1) * 100 + d % 28 + 1 + (d / 336) * 10000) +
            "," + close + "\n";
  return text;
}

TEST(ImportMerge, AKilledImportLeavesEachDayFileOldOrNewAndNeverTorn) {
  TImportFixture reference, fixture;
  // The new texts: the same import into a copy of the old directory.
  std::vector<std::string> inputs;
  for (int i = 0; i < 40; ++i) {
    const std::string code = "C" + std::to_string(100 + i);
    inputs.push_back(fixture.Input(code + ".csv", ManyDays(600, "2.5")));
    reference.Input(code + ".csv", ManyDays(600, "2.5"));
  }
  fixture.Import({fixture.Input("OLD.csv", ManyDays(600, "1"))});
  reference.Import({reference.Input("OLD.csv", ManyDays(600, "1"))});
  std::vector<std::string> referenceInputs;
  for (const std::string& input : inputs)
    referenceInputs.push_back(
        reference.dir.File("in/" + std::filesystem::path(input).filename().string()));
  // Taken before the second import, so it holds the OLD lines alone; newFiles below holds them
  // merged with the 40 codes.
  const TFiles oldFiles = fixture.DataFiles();
  reference.Import(referenceInputs);
  const TFiles newFiles = reference.DataFiles();
  ASSERT_EQ(oldFiles.size(), 600u);

  int killedMidway = 0;
  // The directory is not reset between rounds, so each import starts from what the killed ones
  // before it left.
  for (int delayMs : {0, 1, 3, 10, 30}) {
    int writing[2];
    ASSERT_EQ(::pipe(writing), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TImportOptions options;
      options.Inputs = inputs;
      options.OutDir = fixture.Data();
      // Says once that day files are being written, so the kill falls among them.
      bool said = false;
      ImportCsv(options, [&](double, const std::string& file) {
        if (file.empty() && !said) said = ::write(writing[1], "w", 1) == 1;
      });
      ::_exit(0);
    }
    ::close(writing[1]);
    char byte = 0;
    // Blocks until the child reports. With the parent's write end closed, a child that ends
    // without reporting gives 0 here instead of a hang.
    ASSERT_EQ(::read(writing[0], &byte, 1), 1);
    ::close(writing[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    // Once the child is reaped, nothing writes to the directory while it is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    int changed = 0;
    for (const auto& [name, text] : fixture.DataFiles()) {
      if (const std::size_t temp = name.find(".tmp"); temp != std::string::npos) {
        // Only a whole copy can be left, between its naming and its rename.
        const std::string target = name.substr(0, temp);
        EXPECT_EQ(text, newFiles.at(target)) << name;
        continue;
      }
      ASSERT_TRUE(oldFiles.count(name)) << name;
      EXPECT_TRUE(text == oldFiles.at(name) || text == newFiles.at(name)) << name;
      changed += text != oldFiles.at(name);
    }
    // Counts the rounds that end with some days new and others still old; with all 600 on one
    // side, the kill proved nothing about a partial import.
    killedMidway += changed > 0 && changed < 600;
  }
  EXPECT_GT(killedMidway, 0) << "no kill fell inside the writes";
  // The next import finishes the work and leaves no temporary file.
  fixture.Import(inputs);
  EXPECT_EQ(fixture.DataFiles(), newFiles);
}

}  // namespace
