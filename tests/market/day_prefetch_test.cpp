#include "market/day_prefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "market/market_fixture.h"
#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "platform/text_file.h"
#include "store/data_dir.h"
#include "store/day_point.h"
#include "support/temp_dir.h"

namespace {

class DayPrefetch : public testing::Test {
 protected:
  // These tests take what the workers read: however loaded the machine,
  // no day is given up on.
  void SetUp() override { SetReadAheadWait(std::chrono::seconds(60)); }
  void TearDown() override { SetReadAheadWait(std::chrono::microseconds(-1)); }

  std::unique_ptr<TDayPrefetch> Start(std::vector<int32_t> dates, unsigned workers = 3) {
    return std::make_unique<TDayPrefetch>(dir.Path(), "TXT",
                                          std::make_shared<const TDirIndex>(dir.Path()),
                                          std::move(dates), workers);
  }

  TTempDir dir;
};

std::vector<std::string> Replayed(const TDayRecording& recording, int32_t date) {
  TRecordingTrace trace;
  TFakeProgress progress;
  TDayPoint point(0, 0, 0, 0);
  int16_t result = -1;
  AverageRecordedDay(recording, date, point, result, progress);
  return trace.Lines;
}

TEST_F(DayPrefetch, GivesUpADayItsWorkerHasNotFinishedInTime) {
  dir.Write("19970103.TXT", DayFile(19970103, 301, "2", "3"));
  // No wait at all: the day is given up on unless its worker is done
  // already, and the worker told to stop; nothing waits on it.
  SetReadAheadWait(std::chrono::microseconds(0));
  auto prefetch = Start({19970102, 19970103});
  std::unique_ptr<TDayRecord> first = prefetch->Take(19970102);
  std::unique_ptr<TDayRecord> second = prefetch->Take(19970103);
  for (const auto* record : {first.get(), second.get()}) {
    if (record) {
      EXPECT_TRUE(record->Complete);
    }
  }
  prefetch.reset();  // the workers end without the days being taken
}

TEST_F(DayPrefetch, OpensEachDayAsInPlaceAndScansItAhead) {
  dir.Write("19970103.txt", DayFile(19970103, 301, "2", "3"));
  dir.Write("970106.TXT", CompanyLine("ABC", "970106", "2", "3", "10"));
  std::filesystem::create_directory(dir.File("19970108.TXT"));
  auto prefetch = Start({19970103, 19970106, 19970107, 19970108});

  std::unique_ptr<TDayRecord> first = prefetch->Take(19970103);
  ASSERT_TRUE(first && first->Complete);
  EXPECT_EQ(first->OpenResult, 0);
  EXPECT_EQ(first->FileName, "19970103.TXT");
  EXPECT_EQ(first->Recording.Turns.size(), 301u);

  std::unique_ptr<TDayRecord> second = prefetch->Take(19970106);
  ASSERT_TRUE(second && second->Complete);
  EXPECT_EQ(second->FileName, "970106.TXT");
  EXPECT_EQ(Replayed(second->Recording, 19970106),
            (std::vector<std::string>{"19970106  ABC", CountText(1), "Done!"}));

  for (int32_t missing : {19970107, 19970108}) {
    std::unique_ptr<TDayRecord> none = prefetch->Take(missing);
    ASSERT_TRUE(none && none->Complete);
    EXPECT_EQ(none->OpenResult, TTextFile::kFileNotFound);
    EXPECT_EQ(none->FileName, DayFileNames(missing, "TXT")[1]);
  }
}

// Records handed back are filled again for later days: nothing of an
// earlier day may be left in them, also for a day stopped in the middle.
TEST_F(DayPrefetch, RecordsHandedBackServeLaterDaysAfresh) {
  std::vector<int32_t> dates;
  for (int day = 1; day <= 28; ++day) {
    for (int month : {1, 2}) dates.push_back(19970000 + month * 100 + day);
  }
  std::sort(dates.begin(), dates.end());
  for (std::size_t i = 0; i < dates.size(); ++i) {
    // Long and short days by turns; every third day has no file.
    if (i % 3 == 2) continue;
    const int companies = i % 2 == 0 ? 320 + static_cast<int>(i) : 3;
    dir.Write(
        std::to_string(dates[i]) + ".TXT",
        DayFile(dates[i], companies, "2", i % 4 == 0 ? "3" : "1", 1000 + static_cast<int>(i)));
  }
  auto prefetch = Start(dates);
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const int32_t date = dates[i];
    SCOPED_TRACE(date);
    std::unique_ptr<TDayRecord> record = prefetch->Take(date);
    ASSERT_TRUE(record && record->Complete);
    TTextFile file;
    std::string fileName;
    int16_t opened = -1;
    OpenDayFileIn(dir.Path(), TDirIndex(dir.Path()), date, "TXT", file, fileName, opened);
    ASSERT_EQ(record->OpenResult, opened);
    if (opened == 0) {
      TRecordingTrace trace;
      // Every other long day is stopped at its 310th traced line.
      const std::size_t stopLine = i % 4 == 0 ? 310 : TStopAtLine::kNever;
      TDayPoint inPlace(0, 0, 0, 0), ahead(0, 0, 0, 0);
      int16_t inPlaceResult = -1, aheadResult = -1;
      AverageDay(file, date, inPlace, inPlaceResult, TStopAtLine(trace, stopLine));
      AverageRecordedDay(record->Recording, date, ahead, aheadResult, TStopAtLine(trace, stopLine));
      const std::size_t half = trace.Lines.size() / 2;
      EXPECT_EQ(std::vector<std::string>(trace.Lines.begin(), trace.Lines.begin() + half),
                std::vector<std::string>(trace.Lines.begin() + half, trace.Lines.end()));
      EXPECT_EQ(aheadResult, inPlaceResult);
      EXPECT_EQ(ahead.R2.Bytes(), inPlace.R2.Bytes());
      EXPECT_EQ(ahead.R3.Bytes(), inPlace.R3.Bytes());
    }
    prefetch->Recycle(std::move(record));
  }
}

TEST_F(DayPrefetch, GivesOnlyTheDatesStillAheadInOrder) {
  for (int32_t date : {19970103, 19970106, 19970107, 19970108})
    dir.Write(std::to_string(date) + ".TXT", DayFile(date, 2, "2", "3"));
  auto prefetch = Start({19970103, 19970106, 19970107, 19970108});
  EXPECT_EQ(prefetch->Take(19970104), nullptr);  // not planned; passes over 19970103
  EXPECT_EQ(prefetch->Take(19970103), nullptr);  // passed
  EXPECT_NE(prefetch->Take(19970106), nullptr);
  EXPECT_NE(prefetch->Take(19970108), nullptr);  // drops 19970107
  EXPECT_EQ(prefetch->Take(19970107), nullptr);
  EXPECT_EQ(prefetch->Take(19970109), nullptr);  // beyond the plan
  EXPECT_TRUE(prefetch->Serves(dir.Path(), "TXT"));
  EXPECT_FALSE(prefetch->Serves(dir.Path(), "txt"));
  EXPECT_FALSE(prefetch->Serves(dir.Path() + "/other", "TXT"));
}

TEST_F(DayPrefetch, LeavesADayTooLongToHoldToTheUpdate) {
  const std::size_t lines = TDayPrefetch::kMaxTurns + 1;
  std::string text;
  text.reserve(lines * 24);
  const std::string line = CompanyLine("ABC", "19970103", "2", "3", "10");
  for (std::size_t i = 0; i < lines; ++i) text += line;
  dir.Write("19970103.TXT", text);
  auto prefetch = Start({19970103});
  std::unique_ptr<TDayRecord> record = prefetch->Take(19970103);
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->Complete);
}

TEST_F(DayPrefetch, StopsWithoutWaitingForTheDaysNotTaken) {
  // Far more days than the workers may read ahead; none is taken.
  std::vector<int32_t> dates;
  for (int32_t date = 19970101; date <= 19971231; ++date) dates.push_back(date);
  dir.Write("19970102.TXT", DayFile(19970102, 2000, "2", "3"));
  auto prefetch = Start(dates, 2);
  EXPECT_NE(prefetch->Take(19970102), nullptr);
  prefetch.reset();  // must return: the test would hang otherwise
}

TEST_F(DayPrefetch, WithoutWorkersGivesNothing) {
  dir.Write("19970103.TXT", DayFile(19970103, 2, "2", "3"));
  auto prefetch = Start({19970103}, 0);
  EXPECT_EQ(prefetch->Take(19970103), nullptr);
  EXPECT_FALSE(prefetch->Serves(dir.Path(), "TXT"));
}

}  // namespace
