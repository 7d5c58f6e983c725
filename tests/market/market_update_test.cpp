/*
 * Runs UpdateMarket on day files and a cache file written into a temporary directory, and checks
 * the series it returns, the bytes of Averages.QV, the trace lines and the status texts. A case
 * usually writes its input, calls Run with a period and compares what Run left in the fixture's
 * members, which the next Run overwrites. Averages.QV stays on disk between the runs of one case,
 * so a later run may take days from it; cases that need the days computed again remove or rewrite
 * it. Callbacks on trace lines let a case stop the update or change its settings at an exact
 * point.
 */
#include "market/market_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "market/day_prefetch.h"
#include "market/market_fixture.h"
#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "store/globals.h"
#include "support/read_faults.h"
#include "support/reading.h"
#include "support/temp_dir.h"
#include "support/tiny_tmpfs.h"
#include "support/unprivileged.h"

namespace {

using TPoints = std::vector<std::vector<long double>>;

// Flattens the series so that a whole one fits in a single EXPECT_EQ. The comparison is exact,
// which suits results such as 2000 * 1.5 = 3000; a value like 1999.8 needs EXPECT_NEAR.
TPoints Points(const TCollection<TDayPoint>& series) {
  TPoints points;
  for (const TDayPointPtr& p : series)
    points.push_back({p->R1.Value(), p->R2.Value(), p->R3.Value(), p->R4.Value()});
  return points;
}

// Makes a directory unwritable for the scope, also for a root test run (as
// nobody then: permission bits do not stop root).
class TUnwritableDir {
 public:
  // Both modes are changed before the rights are dropped, since only the owner or root may change
  // them. The cache file itself is made writable for everyone, so that the directory alone stands
  // in the way of replacing it.
  TUnwritableDir(const std::string& dir, const std::string& cacheFile) : dir_(dir) {
    ::chmod(dir.c_str(), 0555);
    ::chmod(cacheFile.c_str(), 0666);
    unprivileged_.emplace();
  }
  ~TUnwritableDir() {
    // Members are destroyed only after the destructor's body, so the scope is ended by hand here.
    // Otherwise chmod would still run without the rights and the directory would stay locked.
    unprivileged_.reset();
    ::chmod(dir_.c_str(), 0700);
  }
  TUnwritableDir(const TUnwritableDir&) = delete;
  TUnwritableDir& operator=(const TUnwritableDir&) = delete;

 private:
  std::string dir_;
  std::optional<TUnprivilegedScope> unprivileged_;
};

// Every case runs with the days read in place, read ahead, and asked to be
// read ahead when no thread can start.
class MarketUpdate : public testing::TestWithParam<TReading> {
 protected:
  void SetUp() override {
    // The way of reading outlives a single test, so TearDown resets it for whatever runs next.
    UseReading(GetParam());
    globals.StartDir = start.Path();
    globals.DataDir = "data";
    globals.DataExt = "TXT";
    std::filesystem::create_directories(start.File("data"));
  }

  void WriteDay(int32_t date, const std::string& text) {
    start.Write("data/" + std::to_string(date) + ".TXT", text);
  }

  // Runs the update from another directory, as the program might be left in.
  std::vector<std::string> Run(int32_t from, int32_t to,
                               std::function<void(const std::string&)> onLine = {}) {
    globals.PeriodFrom = from;
    globals.PeriodTo = to;
    // A fresh window is running again and has no texts, even if the run before was stopped.
    window = TFakeProgress();
    TRecordingTrace trace(std::move(onLine));
    // The current directory is deliberately not the start directory: the update has to find its
    // files through StartDir. The check of CurrentDir() below runs while this guard is still
    // alive, so it sees where the update itself ended.
    TCurrentDirGuard elsewhere(start.File("data"));
    TMarketResult result = UpdateMarket(globals, window);
    series = std::move(result.Series);
    cacheResult = result.CacheResult;
    cacheUnreadable = result.CacheUnreadable;
    unreadDays = result.UnreadDays;
    EXPECT_EQ(CurrentDir(), start.Path());
    return trace.Lines;
  }

  void TearDown() override { ResetReading(); }

  std::string Cache() const { return start.Read("Averages.QV"); }

  TTempDir start;
  TGlobals globals;
  TCollection<TDayPoint> series{200, 20};
  TFakeProgress window;
  int16_t cacheResult = 0;
  bool cacheUnreadable = false;
  std::vector<std::string> unreadDays;
};

// Each TEST_P below runs once for every entry of kReadings and must give the same results in all
// of them.
INSTANTIATE_TEST_SUITE_P(Readings, MarketUpdate, kReadings, ReadingName);

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_P(MarketUpdate, WritesANewCacheAndReadsEveryDayFromItNextTime) {
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));  // +50 %
  WriteDay(19970107, DayFile(19970107, 301, "2", "1", 2000));  // -50 %
  WriteDay(19970108, DayFile(19970108, 300, "2", "3", 1000));  // too few companies
  // 19970106 has no day file.
  std::vector<std::string> trace = Run(19970103, 19970108);

  const std::string written = Cache();
  // A day needs more than 300 companies: the one with 301 gets figures, the one with 300 does not.
  // Days without figures are left out of the cache, so only two of the four dates are written.
  EXPECT_EQ(written, CacheBytes({{50, 50, 1000, 19970103}, {-50, -50, 2000, 19970107}}));
  // The header is four 16-bit numbers, low byte first: 50, 2 points, limit 200, delta 20. The
  // length is given because the literal contains zero bytes, at which it would otherwise end.
  EXPECT_EQ(written.substr(0, 8), std::string("\x32\x00\x02\x00\xc8\x00\x14\x00", 8));
  // The second number is chained from 2000: +50 % gives 3000, a day without figures carries 3000
  // on, and -50 % gives 1500. The cache holds the day's own 50 and -50 there instead, so the chain
  // is built anew in each run.
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103},
                                     {0, 3000, 0, 19970106},
                                     {-50, 1500, 2000, 19970107},
                                     {0, 1500, 0, 19970108}}));
  EXPECT_EQ(Count(trace, "g"), 4);
  EXPECT_EQ(trace.back(), "Creating Averages.QV, Result=0");
  EXPECT_EQ(cacheResult, 0);
  EXPECT_EQ(window.Statuses, (std::vector<std::string>{"Updateing averages", "19970103.TXT",
                                                       "19970107.TXT", "19970108.TXT"}));

  // Without the day files the second run can only take the cache.
  std::filesystem::remove_all(start.File("data"));
  // Run makes this directory current, so it must exist even when empty.
  std::filesystem::create_directories(start.File("data"));
  trace = Run(19970103, 19970108);
  EXPECT_EQ(Cache(), written);
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103},
                                     {0, 3000, 0, 19970106},
                                     {-50, 1500, 2000, 19970107},
                                     {0, 1500, 0, 19970108}}));
  EXPECT_EQ(window.Statuses, std::vector<std::string>{"Updateing averages"});
}

TEST_P(MarketUpdate, RecomputesACachedDayWithoutVolumeInItsPlace) {
  start.Write(
      "Averages.QV",
      CacheBytes(
          {{5, 5, 0, 19970103}, {1, 1, 10, 19970102}, {7, 7, 0, 19970106}, {6, 6, 0, 19970103}}));
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  WriteDay(19970106, DayFile(19970106, 300, "2", "3", 1000));  // still no figures
  Run(19970103, 19970106);
  // A cached day with volume 0 counts as not yet computed. Of the two entries for 19970103 the
  // first is replaced and the second stays. 19970106 still has too few companies, so its old entry
  // is kept, but the series shows 0 for it and not the cached 7.
  const std::string once = Cache();
  EXPECT_EQ(once, CacheBytes({{50, 50, 1000, 19970103},
                              {1, 1, 10, 19970102},
                              {7, 7, 0, 19970106},
                              {6, 6, 0, 19970103}}));
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}, {0, 3000, 0, 19970106}}));
  // The day is now found in the cache; nothing is added however often the
  // update runs.
  for (int run = 0; run < 3; ++run) {
    Run(19970103, 19970106);
    EXPECT_EQ(Cache(), once);
  }
}

TEST_P(MarketUpdate, WalksTheFirstDateAndEveryLaterWeekdayOfThePeriod) {
  struct TCase {
    const char* name;
    int32_t from, to;
    std::vector<int32_t> dates;
  };
  const TCase cases[] = {
      {"over a month end", 19970228, 19970303, {19970228, 19970303}},
      {"over a year end", 19971231, 19980102, {19971231, 19980101, 19980102}},
      {"from a Saturday", 19970104, 19970107, {19970104, 19970106, 19970107}},
      {"from after to", 19970110, 19970101, {}},
  };
  // 19970228 is a Friday, so the walk goes on with Monday 19970303. 19970104 is a Saturday and is
  // still taken, because weekends are skipped only after the first date. 19980101 is an ordinary
  // Thursday to the walk: holidays are not skipped.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(start.File("Averages.QV"));
    std::vector<std::string> trace = Run(c.from, c.to);
    TPoints expected;
    // No case writes a day file, so the chained value stays at its start of 2000.
    for (int32_t date : c.dates) expected.push_back({0, 2000, 0, static_cast<long double>(date)});
    EXPECT_EQ(Points(series), expected);
    EXPECT_EQ(Count(trace, "g"), static_cast<int>(c.dates.size()));
    EXPECT_EQ(Cache(), CacheBytes({}));
    // A cache without points is still written, as the bare header of four 16-bit numbers.
    EXPECT_EQ(Cache().size(), 8u);
  }
}

TEST_P(MarketUpdate, AnEmptyPeriodRewritesTheCacheUnchanged) {
  // A limit and delta other than the defaults of 200 and 20 show that the header is carried over
  // and not made afresh.
  const std::string cache =
      CacheBytes({{1, 1, 10, 19970103}, {2, 2, 20, 19970106}}, /*limit=*/300, /*delta=*/30);
  start.Write("Averages.QV", cache);
  std::vector<std::string> trace = Run(19970110, 19970101);
  EXPECT_EQ(Cache(), cache);
  EXPECT_EQ(series.Count(), 0);
  EXPECT_EQ(trace, std::vector<std::string>{"Creating Averages.QV, Result=0"});
}

TEST_P(MarketUpdate, ChainsTheIndexFrom2000) {
  WriteDay(19970106, DayFile(19970106, 301, "1", "1.01"));
  WriteDay(19970107, DayFile(19970107, 301, "1", "0.99"));
  Run(19970106, 19970107);
  EXPECT_EQ(Cache(), CacheBytes({{1, 1, 1000, 19970106}, {-1, -1, 1000, 19970107}}));
  ASSERT_EQ(series.Count(), 2);
  EXPECT_EQ(series.At(0).R2.Value(), 2020);
  // 2020 * 0.99 is 1999.8, not 2000: equal steps up and down do not cancel out. 1999.8 has no
  // exact binary form, hence the tolerance.
  EXPECT_NEAR(static_cast<double>(series.At(1).R2.Value()), 1999.8, 1e-9);
}

TEST_P(MarketUpdate, TakesABrokenCacheFileForWhatItCanStillGive) {
  const TCachedDay kept{1, 1, 10, 19960102};
  const TCachedDay lost{2, 2, 20, 19960103};
  const TCachedDay computed{50, 50, 1000, 19970103};
  const std::string two = CacheBytes({kept, lost}, 300, 30);
  std::string wrongType = CacheBytes({kept});
  // The first byte belongs to the leading 50 of the header.
  wrongType[0] = static_cast<char>(150);
  std::string tooMany = CacheBytes({kept});
  // Bytes 2 and 3 hold the number of points, low byte first; 16381 is one more than a cache may
  // hold.
  tooMany[2] = static_cast<char>(16381 & 0xff);
  tooMany[3] = static_cast<char>(16381 >> 8);
  struct TCase {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // A point takes 26 bytes: a 16-bit number and four reals of 6 bytes. The cut at 8 + 26 + 13 thus
  // leaves the header, one whole point and half of the next; the whole one survives, with limit
  // 300 and delta 30. With limit 1 the kept point fills the cache, so adding the computed one has
  // to grow it, by the default step of 20 to 21.
  const TCase cases[] = {
      {"empty", "", CacheBytes({computed})},
      {"garbage", "not a cache at all", CacheBytes({computed})},
      {"cut inside the header", two.substr(0, 5), CacheBytes({computed})},
      {"another type", wrongType, CacheBytes({computed})},
      {"a count above the maximum", tooMany, CacheBytes({computed})},
      {"cut inside a point", two.substr(0, 8 + 26 + 13), CacheBytes({kept, computed}, 300, 30)},
      // A growth step of 0 or less is the default one: the cache still grows.
      {"a Delta of 0", CacheBytes({kept}, 1, 0), CacheBytes({kept, computed}, 21, 20)},
      {"a negative Delta", CacheBytes({kept}, 1, -3), CacheBytes({kept, computed}, 21, 20)},
      // Only the points the header announces are read.
      {"more bytes than announced", CacheBytes({kept}) + std::string(4 << 20, '\x96'),
       CacheBytes({kept, computed})},
  };
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    start.Write("Averages.QV", c.bytes);
    Run(19970103, 19970103);
    EXPECT_EQ(Cache(), c.expected);
    // The kept point is dated 19960102, outside the period, so the series is the same for every
    // broken cache.
    EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}}));
  }
}

TEST_P(MarketUpdate, AnUnwritableStartDirectoryKeepsTheOldCacheAndStillShowsTheSeries) {
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  Run(19970103, 19970103);
  const std::string old = Cache();
  // A second day gives the update something new to write, so an unchanged cache proves that the
  // write failed.
  WriteDay(19970106, DayFile(19970106, 301, "2", "1", 1000));
  std::vector<std::string> trace;
  {
    // The block ends before the checks, so the directory has its permissions back when they read
    // it.
    TUnwritableDir locked(start.Path(), start.File("Averages.QV"));
    trace = Run(19970103, 19970106);
  }
  EXPECT_EQ(trace.back(), "Creating Averages.QV, Result=-2");
  EXPECT_EQ(cacheResult, -2);
  EXPECT_EQ(Cache(), old);
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}, {-50, 1500, 1000, 19970106}}));
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(start.Path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // data/ and the cache: no temporary file left behind
}

TEST_P(MarketUpdate, AFullFileSystemKeepsTheOldCacheAndSaysSo) {
  TTinyTmpfs disk(start.Path(), 256);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (needs root)";
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  WriteDay(19970106, DayFile(19970106, 301, "2", "1", 1000));
  Run(19970103, 19970103);
  const std::string old = Cache();
  {
    std::ofstream filler(start.File("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    // flush() pushes each block out of the stream's buffer, so the loop ends at the first one the
    // file system has no room for.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  const std::vector<std::string> trace = Run(19970103, 19970106);
  EXPECT_EQ(trace.back(), "Creating Averages.QV, Result=-4");
  EXPECT_EQ(cacheResult, -4);
  EXPECT_EQ(Cache(), old);
  // The temporary name carries a random suffix: look for any of ours.
  for (const auto& entry : std::filesystem::directory_iterator(start.Path()))
    EXPECT_NE(entry.path().filename().string().rfind("Averages.QV.tmp", 0), 0u) << entry.path();
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}, {-50, 1500, 1000, 19970106}}));
}

TEST_P(MarketUpdate, AWorkerThatDoesNotFinishInTimeLeavesItsDayToTheUpdate) {
  for (int32_t date : {19970102, 19970103, 19970106, 19970107})
    WriteDay(date, DayFile(date, 301, "2", date % 2 ? "3" : "1", 1000, 1));
  const std::vector<std::string> waited = Run(19970102, 19970107);
  const TPoints points = Points(series);
  const std::string cache = Cache();
  // With the cache left in place, the second run would take all four days from it and read no day
  // file.
  std::filesystem::remove(start.File("Averages.QV"));
  SetReadAheadWait(std::chrono::microseconds(0));
  const std::vector<std::string> givenUp = Run(19970102, 19970107);
  SetReadAheadWait(std::chrono::microseconds(-1));
  // The traces are compared line by line: a day that a worker had begun must not show up twice or
  // in part.
  EXPECT_EQ(givenUp, waited);
  EXPECT_EQ(Points(series), points);
  EXPECT_EQ(Cache(), cache);
}

TEST_P(MarketUpdate, StopInTheMiddleOfADayEndsTheUpdateWithTheDaysDone) {
  for (int32_t date : {19970103, 19970106, 19970107})
    WriteDay(date, DayFile(date, 400, "2", "3", 1000, 1));
  int linesOfSecondDay = 0;
  std::vector<std::string> trace = Run(19970103, 19970107, [&](const std::string& line) {
    // && counts only the company lines of the second day, so the stop falls exactly on its 350th
    // line, with 50 still to come.
    if (line.rfind("19970106  ", 0) == 0 && ++linesOfSecondDay == 350) window.IsRunning = false;
  });
  // The interrupted day is neither charted nor cached: its first 350 lines
  // are not the day.
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1199.5L, 19970103}}));
  EXPECT_EQ(Cache(), CacheBytes({{50, 50, 1199.5L, 19970103}}));
  // The stopped day still traces its "g" and "Done!", while 19970107 is never started.
  EXPECT_EQ(Count(trace, "g"), 2);
  EXPECT_EQ(Count(trace, "Done!"), 2);
}

// The lines before a failed read are not the day: the day gets no figures,
// is not cached, and is named; the days around it are as usual.
TEST_P(MarketUpdate, ADayFileThatFailsPartWayIsNeitherCachedNorCounted) {
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  // A line here is 29 bytes, so 4000 lines reach far past byte 40000, where the fault strikes. The
  // lines before it number well over 300, enough to pass for a full day if the failure went
  // unnoticed.
  WriteDay(19970106, DayFile(19970106, 4000, "2", "3", 1000));
  WriteDay(19970107, DayFile(19970107, 301, "2", "1", 2000));
  std::vector<std::string> trace;
  {
    // About 1300 lines read before the disk fails.
    TReadFault fault(start.File("data/19970106.TXT"), 40000);
    trace = Run(19970103, 19970107);
    // Without this check the case could pass although no read had failed.
    EXPECT_TRUE(TReadFault::Struck());
  }
  EXPECT_EQ(Cache(), CacheBytes({{50, 50, 1000, 19970103}, {-50, -50, 2000, 19970107}}));
  EXPECT_EQ(
      Points(series),
      (TPoints{{50, 3000, 1000, 19970103}, {0, 3000, 0, 19970106}, {-50, 1500, 2000, 19970107}}));
  EXPECT_EQ(Count(trace, "Read Failed 19970106.TXT"), 1);
  EXPECT_EQ(unreadDays, std::vector<std::string>{"19970106.TXT"});
  EXPECT_EQ(trace.back(), "Creating Averages.QV, Result=0");

  // Read whole, the day is computed and cached.
  trace = Run(19970103, 19970107);
  EXPECT_TRUE(unreadDays.empty());
  // A day computed later is added at the end, so the cache is in the order of computing, not of
  // dates.
  EXPECT_EQ(
      Cache(),
      CacheBytes({{50, 50, 1000, 19970103}, {-50, -50, 2000, 19970107}, {50, 50, 1000, 19970106}}));
}

// What a cache that cannot be read holds is unknown: it is never written
// over, and the update runs as without it and says so.
TEST_P(MarketUpdate, ACacheThatFailsToReadIsKeptAndTheUpdateRunsWithoutIt) {
  // The cache says +50 % for 19970103 and the day file says -50 %, so the series shows which of
  // the two was used.
  const std::string cached = CacheBytes({{1, 1, 5, 19960102}, {50, 50, 1000, 19970103}});
  start.Write("Averages.QV", cached);
  WriteDay(19970103, DayFile(19970103, 301, "2", "1", 2000));
  std::vector<std::string> trace;
  {
    // The header is 8 bytes long, so it can still be read and the points cannot.
    TReadFault fault(start.File("Averages.QV"), 8);
    trace = Run(19970103, 19970103);
    EXPECT_TRUE(TReadFault::Struck());
  }
  EXPECT_TRUE(cacheUnreadable);
  EXPECT_EQ(Cache(), cached);
  // 2000 * 0.5 = 1000: the day was computed from its file.
  EXPECT_EQ(Points(series), (TPoints{{-50, 1000, 2000, 19970103}}));
  EXPECT_EQ(Count(trace, "Averages.QV Could Not Be Read"), 1);
  EXPECT_EQ(trace.back(), "Averages.QV Not Replaced");

  // Once it reads again, its days are taken from it.
  trace = Run(19970103, 19970103);
  EXPECT_FALSE(cacheUnreadable);
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}}));
  EXPECT_EQ(Cache(), cached);
}

// No day file lies before the database's first date: the walk starts there,
// however far back the period starts, as the company load's does.
TEST_P(MarketUpdate, APeriodFromBeforeTheOldestDayFileStartsThere) {
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  globals.OldestDate = 19970103;
  // Unless the walk began at OldestDate, 19961231 would add three weekdays before 19970103, and
  // 101 would add hundreds of thousands. The second pass finds 19970103 in the cache and must give
  // the same series.
  for (int32_t from : {101, 19961231}) {
    SCOPED_TRACE(from);
    const std::vector<std::string> trace = Run(from, 19970106);
    EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}, {0, 3000, 0, 19970106}}));
    EXPECT_EQ(Count(trace, "g"), 2);
  }
}

// The update makes the data directory current while it reads a day, and
// the start-up directory again for the cache: what runs at a trace line
// takes relative paths from there. The process itself never moves.
TEST_P(MarketUpdate, TheDataDirectoryIsCurrentWhileADayIsRead) {
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  // The file exists only in the data directory, so finding it by its bare name tells which
  // directory is current.
  start.Write("data/inside.txt", "");
  globals.PeriodFrom = 19970103;
  globals.PeriodTo = 19970106;
  const std::filesystem::path process = std::filesystem::current_path();
  TCurrentDirGuard inStart(start.Path());
  std::vector<std::string> seen;
  TRecordingTrace trace([&](const std::string& line) {
    EXPECT_EQ(std::filesystem::current_path(), process);
    if (line == "g" || line == "19970103  C0000" || line.rfind("Creating", 0) == 0)
      seen.push_back(line + (FileExists("inside.txt") ? " in data" : " elsewhere"));
  });
  UpdateMarket(globals, window);
  // "g" is traced before the day's file is opened. The first one therefore still sees the start
  // directory, and the second one the data directory that the day before left current.
  EXPECT_EQ(seen, (std::vector<std::string>{"g elsewhere", "19970103  C0000 in data", "g in data",
                                            "Creating Averages.QV, Result=0 elsewhere"}));
  EXPECT_EQ(CurrentDir(), std::filesystem::canonical(start.Path()).string());
}

TEST_P(MarketUpdate, ReadsPeriodToAfreshAtEveryDay) {
  Run(19970103, 19970110, [&](const std::string& line) {
    // Shortens the period from within the first day. If the end were read once at the start,
    // 19970107 to 19970110 would be walked too.
    if (line == "g") globals.PeriodTo = 19970106;
  });
  EXPECT_EQ(Points(series), (TPoints{{0, 2000, 0, 19970103}, {0, 2000, 0, 19970106}}));
}

TEST_P(MarketUpdate, AFullCacheTakesNoMorePointsAndStaysValid) {
  std::vector<TCachedDay> full;
  // 16380 points are the most a cache holds. Their dates need not exist in a calendar; they only
  // have to lie outside the period.
  for (int i = 0; i < 16380; ++i)
    full.push_back({1, 1, 10, static_cast<long double>(18000000 + i)});
  const std::string bytes = CacheBytes(full, 16380, 20);
  start.Write("Averages.QV", bytes);
  WriteDay(19970103, DayFile(19970103, 301, "2", "3", 1000));
  Run(19970103, 19970103);
  EXPECT_EQ(Cache(), bytes);
  // The day that found no room in the cache is still computed and charted.
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103}}));
}

// The days left are read where DataDir and DataExt say at their turn, also
// when those change while the update runs (a setup dialog can do that).
TEST_P(MarketUpdate, ReadsTheDaysLeftWhereTheSettingsSayAtTheirTurn) {
  struct TCase {
    const char* name;
    std::function<void()> change;
    const char* laterDir;
    const char* laterExt;
  } cases[] = {
      {"data directory", [&] { globals.DataDir = "other"; }, "other/", ".TXT"},
      {"extension", [&] { globals.DataExt = "ASX"; }, "data/", ".ASX"},
  };
  std::filesystem::create_directories(start.File("other"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has changed one of these settings.
    globals.DataDir = "data";
    globals.DataExt = "TXT";
    std::filesystem::remove(start.File("Averages.QV"));
    for (int32_t date : {19970103, 19970106, 19970107}) {
      start.Write("data/" + std::to_string(date) + ".TXT", DayFile(date, 301, "2", "3", 1000));
      // Each date exists twice, +50 % in the old place and -50 % in the new one, so the result
      // shows where a day was read.
      start.Write(c.laterDir + std::to_string(date) + c.laterExt,
                  DayFile(date, 301, "2", "1", 2000));
    }
    bool changed = false;
    Run(19970103, 19970107, [&](const std::string& line) {
      // "Done!" comes once the first day has been read, when later days may already be read ahead
      // from the old place. The flag limits the change to that first day.
      if (line == "Done!" && !changed) {
        changed = true;
        c.change();
      }
    });
    // Only the first day comes from the old place: 2000 * 1.5 = 3000, then 1500 and 750.
    EXPECT_EQ(Points(series), (TPoints{{50, 3000, 1000, 19970103},
                                       {-50, 1500, 2000, 19970106},
                                       {-50, 750, 2000, 19970107}}));
  }
}

TEST_P(MarketUpdate, ComputesADayTooLongToHoldAheadInPlace) {
  std::string text;
  const std::string line = CompanyLine("ABC", "19970103", "2", "3", "10");
  // <= makes one line more than a day read ahead may hold.
  for (std::size_t i = 0; i <= TDayPrefetch::kMaxTurns; ++i) text += line;
  WriteDay(19970103, text);
  WriteDay(19970106, DayFile(19970106, 301, "2", "1", 1000));
  std::vector<std::string> trace = Run(19970103, 19970106);
  EXPECT_EQ(Points(series), (TPoints{{50, 3000, 10, 19970103}, {-50, 1500, 1000, 19970106}}));
  // Exactly one trace line per file line: nothing a worker read before giving up is traced as
  // well.
  EXPECT_EQ(Count(trace, "19970103  ABC"), static_cast<int>(TDayPrefetch::kMaxTurns) + 1);
}

}  // namespace
