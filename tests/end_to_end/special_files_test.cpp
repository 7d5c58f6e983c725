// What the user may have where the program expects a file it reads: a FIFO,
// a link to an endless device, a directory, or an enormous regular file.
// Each place must take a special file exactly as a missing one, and no
// step may hang: every step runs within a time bound, so a hang fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "company/code_list.h"
#include "company/company_loader.h"
#include "company/names_list.h"
#include "market/day_prefetch.h"
#include "market/market_fixture.h"
#include "market/market_update.h"
#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"
#include "support/time_bound.h"

namespace {

constexpr int kBound = 20;  // seconds; every step here takes milliseconds

enum class TKind { kMissing, kFifo, kEndlessDevice, kDirectory };

void Make(TKind kind, const std::string& path) {
  switch (kind) {
    case TKind::kMissing:
      break;
    case TKind::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case TKind::kEndlessDevice:
      ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
      break;
    case TKind::kDirectory:
      std::filesystem::create_directories(path);
      break;
  }
}

class TQuietLoad final : public ILoadProgress {
 public:
  void Show(TLoadField, const std::string&) override {}
  bool Loading() const override { return true; }
};

// A start-up directory with a data directory of three weekdays' files,
// 19970102, 19970103 and 19970106, one place of which the case replaces.
struct TPlace {
  const char* Name;
  std::string File;  // relative to the start-up directory
  // Runs the reader of that place and tells what it gave.
  std::function<std::string(TTempDir&, TGlobals&)> Outcome;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << '\n';
  return out.str();
}

std::string SeriesText(const TCollection<TDayPoint>& series) {
  std::ostringstream out;
  for (const TDayPointPtr& p : series)
    out << p->R1.Value() << ' ' << p->R2.Value() << ' ' << p->R3.Value() << ' ' << p->R4.Value()
        << '\n';
  return out.str();
}

std::string MarketOutcome(TTempDir& start, TGlobals& g) {
  TFakeProgress window;
  TRecordingTrace trace;
  const TCollection<TDayPoint> series = UpdateMarket(g, window).Series;
  const std::string cache = std::filesystem::is_regular_file(start.File("Averages.QV"))
                                ? start.Read("Averages.QV")
                                : std::string();
  return Joined(trace.Lines) + SeriesText(series) + std::to_string(cache.size());
}

const TPlace kPlaces[] = {
    {"Settings", "qv.dat",
     [](TTempDir&, TGlobals& g) {
       ReadSettings(g);
       return std::to_string(g.PeriodFrom) + g.DataExt + g.DataDir + g.NamesFile;
     }},
    {"NamesList", "data/NAMES.TXT",
     [](TTempDir&, TGlobals& g) {
       g.NamesFile = "NAMES.TXT";
       return std::to_string(LoadNamesList(g).Count());
     }},
    {"CodeListDayFile", "data/19970106.TXT",
     [](TTempDir&, TGlobals& g) {
       const TCodeListResult list = BuildCodeList(g, TCollection<TCodeItem>{0, 0});
       return list.FileName + "\n" + Joined(list.Entries);
     }},
    {"CompanyDayFile", "data/19970103.TXT",
     [](TTempDir&, TGlobals& g) {
       TRecordingTrace trace;
       TQuietLoad progress;
       const TCompanyLoad load = LoadCompanySeries(g, "ABC", progress);
       return Joined(trace.Lines) + SeriesText(load.Series);
     }},
    {"MarketDayFile", "data/19970103.TXT", MarketOutcome},
    {"Cache", "Averages.QV", MarketOutcome},
};

struct TCase {
  const TPlace* Place;
  TKind Kind;
  int Workers;
};

std::string CaseName(const testing::TestParamInfo<TCase>& info) {
  const char* kinds[] = {"Missing", "Fifo", "EndlessDevice", "Directory"};
  return std::string(info.param.Place->Name) + kinds[static_cast<int>(info.param.Kind)] +
         (info.param.Workers ? "ReadAhead" : "");
}

class SpecialFile : public testing::TestWithParam<TCase> {
 protected:
  void TearDown() override { SetReadAheadWorkers(-1); }

  // What the place's reader gives with the place's file of the given kind.
  std::string Outcome(TKind kind) {
    TTempDir start;
    for (int32_t date : {19970102, 19970103, 19970106})
      start.Write("data/" + std::to_string(date) + ".TXT",
                  DayFile(date, 301, "2", date == 19970103 ? "3" : "1", 1000) + "ABC," +
                      std::to_string(date) + ",1.5,1,1,1.75,99\r\n");
    if (GetParam().Place->File != "qv.dat")
      start.Write("qv.dat", "19970102\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    const std::string path = start.File(GetParam().Place->File);
    std::filesystem::remove(path);
    Make(kind, path);
    TCurrentDirGuard inside(start.Path());
    TGlobals g;
    g.DataDir = "data";
    g.DataExt = "TXT";
    g.PeriodFrom = g.OldestDate = 19970102;
    g.PeriodTo = g.NewestDate = 19970106;
    g.StartDir = start.Path();
    SetReadAheadWorkers(GetParam().Workers);
    std::string outcome;
    WithinSeconds(kBound, GetParam().Place->Name,
                  [&] { outcome = GetParam().Place->Outcome(start, g); });
    return outcome;
  }
};

TEST_P(SpecialFile, IsTakenAsAMissingFileWithoutHanging) {
  const std::string missing = Outcome(TKind::kMissing);
  const std::string special = Outcome(GetParam().Kind);
  if (GetParam().Place->File == "Averages.QV" && GetParam().Kind == TKind::kDirectory) {
    // Nothing can be put in a directory's place; the trace says so.
    std::string expected = missing;
    const std::string done = "Creating Averages.QV, Result=0\n";
    ASSERT_NE(expected.find(done), std::string::npos);
    expected.replace(expected.find(done), done.size(), "Creating Averages.QV, Result=-4\n");
    expected = expected.substr(0, expected.rfind('\n') + 1) + "0";  // no cache file written
    EXPECT_EQ(special, expected);
  } else {
    EXPECT_EQ(special, missing);
  }
}

std::vector<TCase> AllCases() {
  std::vector<TCase> cases;
  for (const TPlace& place : kPlaces) {
    for (TKind kind : {TKind::kFifo, TKind::kEndlessDevice, TKind::kDirectory}) {
      cases.push_back({&place, kind, 0});
      if (std::string(place.Name).rfind("Market", 0) == 0) cases.push_back({&place, kind, 3});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Places, SpecialFile, testing::ValuesIn(AllCases()), CaseName);

// A day file of 10 GB (sparse: NUL bytes, no line break) after a day's
// ordinary lines: the scan ends soon after the lines, with their figures,
// and Stop pressed meanwhile ends the update.
class HugeDayFile : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SetReadAheadWorkers(GetParam());
    start.Write("data/19970103.TXT", DayFile(19970103, 302, "2", "3", 1000, 1));
    const std::string path = start.File("data/19970103.TXT");
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{10} << 30), 0);
    ::close(fd);
    g.DataDir = "data";
    g.DataExt = "TXT";
    g.PeriodFrom = 19970103;
    g.PeriodTo = 19970106;
    g.StartDir = start.Path();
  }
  void TearDown() override { SetReadAheadWorkers(-1); }

  TTempDir start;
  TCurrentDirGuard inside{start.Path()};
  TGlobals g;
};

TEST_P(HugeDayFile, TheMarketScanEndsAfterTheLinesAndStopEndsTheUpdate) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    TCollection<TDayPoint> series{200, 20};
    TFakeProgress window;
    int codeLines = 0;
    TRecordingTrace trace([&](const std::string& line) {
      if (stop && line.rfind("19970103  ", 0) == 0 && ++codeLines == 302) window.IsRunning = false;
    });
    std::filesystem::remove(start.File("Averages.QV"));
    WithinSeconds(kBound, "the market update", [&] { series = UpdateMarket(g, window).Series; });
    EXPECT_EQ(std::count(trace.Lines.begin(), trace.Lines.end(), " 3.02000000000000E+0002"), 1);
    // Stopped in the middle, the day is left out.
    ASSERT_EQ(series.Count(), stop ? 0 : 2);
    if (!stop) {
      EXPECT_EQ(series.At(0).R3.Value(), 1150.5L);  // volumes 1000..1301
    }
  }
}

TEST_P(HugeDayFile, TheCompanyLoadPassesOverIt) {
  TRecordingTrace trace;
  TQuietLoad progress;
  TCompanyLoad load;
  WithinSeconds(kBound, "the company load", [&] { load = LoadCompanySeries(g, "ZZZ", progress); });
  ASSERT_EQ(load.Series.Count(), 2);
  EXPECT_EQ(std::count(trace.Lines.begin(), trace.Lines.end(), "Not Found !!"), 1);
}

INSTANTIATE_TEST_SUITE_P(Workers, HugeDayFile, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("InPlace")
                                                  : std::string("ReadAhead");
                         });

}  // namespace
