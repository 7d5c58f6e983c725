#include "market/day_prefetch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "market/market_fixture.h"
#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "store/data_dir.h"
#include "store/day_point.h"
#include "support/temp_dir.h"

namespace {

class DayPrefetch : public testing::Test {
 protected:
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
