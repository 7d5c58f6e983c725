#include "company/company_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <functional>

#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "platform/trace.h"
#include "store/dates.h"
#include "store/day_point.h"
#include "store/globals.h"
#include "support/reading.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"

namespace {

// A progress dialog that records what it was told and can be closed after
// a given number of days.
class TRecordingProgress : public ILoadProgress {
 public:
  void Show(TLoadField field, const std::string& text) override {
    static const char* const kNames[] = {"code", "percent", "file"};
    Texts.push_back(kNames[static_cast<int>(field)] + ("=" + text));
    if (field != TLoadField::Percent) return;
    if (++days_ == CloseAfterDays) loading_ = false;
    if (OnDay) OnDay(days_);
  }
  bool Loading() const override { return loading_; }

  std::vector<std::string> Texts;
  int CloseAfterDays = -1;
  // Called at each day's progress update with the number of the day.
  std::function<void(int)> OnDay;

 private:
  bool loading_ = true;
  int days_ = 0;
};

struct TPointValues {
  long double Open, Close, Volume, Date;
  bool operator==(const TPointValues&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPointValues& p) {
  return out << "{" << static_cast<double>(p.Open) << "," << static_cast<double>(p.Close) << ","
             << static_cast<double>(p.Volume) << "," << static_cast<double>(p.Date) << "}";
}

// Every case runs with the days read in place, read ahead, and asked to be
// read ahead when no thread can start.
class LoaderTest : public testing::TestWithParam<TReading> {
 protected:
  LoaderTest() {
    UseReading(GetParam());
    g.DataDir = data.Path();
    g.DataExt = "TXT";
  }
  ~LoaderTest() override { ResetReading(); }

  // A day file holding ABC (prices rising by a cent a day) among others.
  void WriteDay(int32_t date, bool withCompany = true) {
    const std::string d = std::to_string(date);
    const int day = date % 100;
    std::string text = "AAA," + d + ",0.500,0.6,0.4,0.550,100\r\n";
    if (withCompany)
      text += "ABC," + d + ",1.2" + std::to_string(day) + "0,1.300,1.200,1.285," +
              std::to_string(4560 + day) + "\r\n";
    text += "ZZZ," + d + ",2,2,2,2,2\r\n";
    data.Write(d + ".TXT", text);
  }

  std::vector<TPointValues> Load(int32_t from, int32_t to) {
    g.PeriodFrom = from;
    g.PeriodTo = to;
    series = LoadCompanySeries(g, code, progress).Series;
    std::vector<TPointValues> points;
    for (const auto& p : series) points.push_back({p->R1, p->R2, p->R3, p->R4});
    return points;
  }

  TTempDir start;
  TTempDir data;
  TCurrentDirGuard inside{start.Path()};
  TGlobals g;
  std::string code = "ABC";  // the code chosen
  TCollection<TDayPoint> series{200, 20};
  TRecordingProgress progress;
  TRecordingTrace trace;
};

TEST_P(LoaderTest, LoadsEveryWeekdayOfAMondayToFridayWeek) {
  for (int32_t d = 19970303; d <= 19970307; ++d) WriteDay(d);
  EXPECT_EQ(Load(19970303, 19970307), (std::vector<TPointValues>{{1230, 1285, 4563, 19970303},
                                                                 {1240, 1285, 4564, 19970304},
                                                                 {1250, 1285, 4565, 19970305},
                                                                 {1260, 1285, 4566, 19970306},
                                                                 {1270, 1285, 4567, 19970307}}));
  EXPECT_EQ(trace.Lines.front(), ">>>   ABC 1230  1285  4563    19970303  ");
  EXPECT_EQ(trace.Lines.size(), 5u);
  EXPECT_EQ(DayWidthForDays(series.Count(), 10, 800), 160);
  EXPECT_EQ(CurrentDir(), start.Path());
  // The code replaces "Searching..." one day after the company was first found;
  // the file name shown is the previous day's.
  EXPECT_EQ(progress.Texts,
            (std::vector<std::string>{"code=Searching...", "percent=20",
                                      "file=", "code=Searching...", "code=ABC", "percent=40",
                                      "file=19970303.TXT", "percent=60", "file=19970304.TXT",  //
                                      "percent=80", "file=19970305.TXT",                       //
                                      "percent=100", "file=19970306.TXT"}));
}

TEST_P(LoaderTest, ASaturdayStartAMissingFileAndAMissingCompanyGiveZeros) {
  WriteDay(19970303);
  WriteDay(19970304, false);
  WriteDay(19970306);
  WriteDay(19970307);
  EXPECT_EQ(Load(19970301, 19970307), (std::vector<TPointValues>{{0, 0, 0, 19970301},
                                                                 {1230, 1285, 4563, 19970303},
                                                                 {0, 0, 0, 19970304},
                                                                 {0, 0, 0, 19970305},
                                                                 {1260, 1285, 4566, 19970306},
                                                                 {1270, 1285, 4567, 19970307}}));
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{
                             ">>>   ABC 0  0  0    19970301  ",
                             ">>>   ABC 1230  1285  4563    19970303  ",
                             "Not Found !!",
                             ">>>   ABC 0  0  0    19970304  ",
                             ">>>   ABC 0  0  0    19970305  ",
                             ">>>   ABC 1260  1285  4566    19970306  ",
                             ">>>   ABC 1270  1285  4567    19970307  ",
                         }));
  // Five days counted for six points: the percentage stops at 100; a missing
  // file shows the last name tried, the short one.
  EXPECT_EQ(std::vector<std::string>(progress.Texts.end() - 4, progress.Texts.end()),
            (std::vector<std::string>{"percent=100", "file=970305.TXT", "percent=100",
                                      "file=19970306.TXT"}));
}

TEST_P(LoaderTest, TheHighAndLowComeBesideEveryPointAndChangeNoTraceLine) {
  WriteDay(19970303);
  WriteDay(19970304, false);  // the company is missing; 19970305 has no file
  WriteDay(19970306);
  g.PeriodFrom = 19970303;
  g.PeriodTo = 19970306;
  const TCompanyLoad load = LoadCompanySeries(g, code, progress);
  EXPECT_EQ(load.HighLow, (THighLowSeries{{1300, 1200}, {0, 0}, {0, 0}, {1300, 1200}}));
  EXPECT_EQ(load.Series.Count(), 4);
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{
                             ">>>   ABC 1230  1285  4563    19970303  ", "Not Found !!",
                             ">>>   ABC 0  0  0    19970304  ", ">>>   ABC 0  0  0    19970305  ",
                             ">>>   ABC 1260  1285  4566    19970306  "}));
}

TEST_P(LoaderTest, CountsTheDaysAndSetsTheDayWidthFromThem) {
  struct TCase {
    int32_t From, To;
    int Points;
    int32_t Counted;
    int16_t Width;
  };
  const TCase cases[] = {
      {19970303, 19970328, 20, 20, 40},   // four weeks
      {19970303, 19970305, 3, 3, 200},    // 800 div 3 is limited to 200
      {19970303, 19980911, 400, 400, 2},  //
      {19970101, 20000630, 913, 913, 1},  // more than 800 days
      {19970303, 19970308, 5, 6, 160},    // a Saturday as the last day is counted
      {19970308, 19970309, 1, 1, 200},    // a weekend: the Saturday alone
      {19970310, 19970309, 0, 0, 10},     // an empty period keeps the width
  };
  for (const TCase& c : cases) {
    series.RemoveAll();
    EXPECT_EQ(Load(c.From, c.To).size(), static_cast<std::size_t>(c.Points)) << c.From;
    EXPECT_EQ(CountLoadDays(c.From, c.To), c.Counted) << c.From;
    EXPECT_EQ(DayWidthForDays(series.Count(), 10, 800), c.Width) << c.From;
  }
}

// Below the first date no number is one: counting passes over them at once.
TEST(CountLoadDays, PassesOverTheNumbersBeforeTheFirstDate) {
  EXPECT_EQ(CountLoadDays(INT32_MIN, 103), 1);
  EXPECT_EQ(CountLoadDays(INT32_MIN, 50), 1);
  EXPECT_EQ(CountLoadDays(-5, 106), 4);
}

// No day file lies before the database's first date: a period that starts
// centuries earlier is walked from that date, and both series start there.
TEST_P(LoaderTest, APeriodFromBeforeTheOldestDayFileStartsThere) {
  for (int32_t d = 19970303; d <= 19970305; ++d) WriteDay(d);
  g.OldestDate = 19970303;
  const std::vector<TPointValues> points = Load(101, 19970305);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points.front().Date, 19970303);
  series.RemoveAll();
  EXPECT_EQ(Load(INT32_MIN, 19970305).size(), 3u);
}

// The load makes the data directory current while it runs: what runs at a
// trace line (a command the events let through) takes relative paths from
// there. The process itself never moves.
TEST_P(LoaderTest, TheDataDirectoryIsCurrentWhileTheLoadRuns) {
  WriteDay(19970303);
  data.Write("inside.txt", "");
  const std::filesystem::path process = std::filesystem::current_path();
  const std::string before = CurrentDir();
  std::vector<std::string> seen;
  trace.OnLine = [&](const std::string&) {
    seen.push_back(FileExists("inside.txt") ? CurrentDir() : std::string("elsewhere"));
    EXPECT_EQ(std::filesystem::current_path(), process);
  };
  Load(19970303, 19970304);
  EXPECT_EQ(seen, std::vector<std::string>(2, std::filesystem::canonical(data.Path()).string()));
  EXPECT_EQ(CurrentDir(), before);
}

TEST_P(LoaderTest, StopsBeforeTheNextDayOnceTheDialogIsClosed) {
  for (int32_t d = 19970303; d <= 19970307; ++d) WriteDay(d);
  progress.CloseAfterDays = 2;
  EXPECT_EQ(Load(19970303, 19970307).size(), 2u);
  EXPECT_EQ(trace.Lines.size(), 2u);
  EXPECT_EQ(CurrentDir(), start.Path());
}

TEST_P(LoaderTest, ADataDirectoryThatCannotBeEnteredGivesZerosOnly) {
  start.Write("19970303.TXT", "ABC,19970303,1,1,1,1,1\r\n");
  g.DataDir = data.File("gone");
  EXPECT_EQ(Load(19970303, 19970303), (std::vector<TPointValues>{{0, 0, 0, 19970303}}));
  EXPECT_EQ(CurrentDir(), start.Path());
}

TEST_P(LoaderTest, SearchesTheCodeCutToTenCharacters) {
  data.Write("19970303.TXT", "ABCDEFGHIJ,19970303,1.5,1,1,2.5,77\r\n");
  code = "ABCDEFGHIJKLM";
  EXPECT_EQ(Load(19970303, 19970304),
            (std::vector<TPointValues>{{1500, 2500, 77, 19970303}, {0, 0, 0, 19970304}}));
  EXPECT_EQ(trace.Lines.front(), ">>>   ABCDEFGHIJ 1500  2500  77    19970303  ");
  // The dialog shows the code as selected.
  EXPECT_EQ(progress.Texts[4], "code=ABCDEFGHIJKLM");
}

// Commands run while a trace line is written may change the period: the
// walk follows it, the days beyond the planned ones read in place, and a
// file written meanwhile is read as it is when its day comes.
TEST_P(LoaderTest, FollowsAPeriodChangedDuringTheLoad) {
  for (int32_t d = 19970303; d <= 19970314; ++d) WriteDay(d);
  progress.OnDay = [this](int day) {
    if (day == 2) g.PeriodTo = 19970314;
    if (day == 3) g.PeriodTo = 19970312;
  };
  const std::vector<TPointValues> points = Load(19970303, 19970307);
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points[5], (TPointValues{1210, 1285, 4570, 19970310}));
  EXPECT_EQ(points.back(), (TPointValues{1212, 1285, 4572, 19970312}));
  EXPECT_EQ(trace.Lines.back(), ">>>   ABC 1212  1285  4572    19970312  ");
}

// Many days in a directory whose names differ in case from the ones sought,
// with the company missing from some, every day as in place.
TEST_P(LoaderTest, ReadsEveryDayOfALongPeriodAsInPlace) {
  std::vector<TPointValues> expected;
  int32_t date = 19970303;
  for (int i = 0; i < 300; ++i, NextWeekday(date, 99999999)) {
    const bool has = i % 7 != 3;
    const std::string d = std::to_string(date);
    const std::string price = std::to_string(1000 + i);
    data.Write(d + (i % 2 ? ".txt" : ".TXT"),
               "AAA," + d + ",1,1,1,1,1\r\n" +
                   (has ? "ABC," + d + ",1." + price.substr(1) + ",0,0,2,9" + price + "\r\n"
                        : std::string()));
    expected.push_back(has ? TPointValues{static_cast<long double>(1000 + i), 2000,
                                          static_cast<long double>(std::stoi("9" + price)),
                                          static_cast<long double>(date)}
                           : TPointValues{0, 0, 0, static_cast<long double>(date)});
  }
  const int32_t last = expected.back().Date;
  EXPECT_EQ(Load(19970303, static_cast<int32_t>(last)), expected);
  EXPECT_EQ(std::count(trace.Lines.begin(), trace.Lines.end(), "Not Found !!"), 300 / 7 + 1);
  EXPECT_EQ(CurrentDir(), start.Path());
}

INSTANTIATE_TEST_SUITE_P(Readings, LoaderTest, kReadings, ReadingName);

}  // namespace
