/*
 * Checks the way from a directory of day files to an open one: scanning the names for the oldest
 * and newest date, listing the names a date may have, and opening the first that is there. The
 * scan tests fill a fresh temporary directory, give its path and extension to a TGlobals and read
 * the bounds back from that same object. The opening test sends the same dates through three ways
 * of reaching one directory and expects the same result code, name and contents from each.
 */
#include "store/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "store/globals.h"
#include "support/temp_dir.h"

namespace {

// One directory and the bounds its scan must give. Where no name counts, oldest is
// TGlobals::kNoOldestDate and newest is 0.
struct TScanCase {
  const char* label;
  std::vector<std::string> entries;  // a trailing '/' makes a subdirectory
  std::string extension;
  int32_t oldest;
  int32_t newest;
};

class ScanDataDirTest : public testing::TestWithParam<TScanCase> {};

TEST_P(ScanDataDirTest, FindsOldestAndNewest) {
  const TScanCase& c = GetParam();
  TTempDir dir;
  for (const std::string& entry : c.entries) {
    // back() needs at least one character, so no case may list an empty entry.
    if (entry.back() == '/')
      std::filesystem::create_directory(dir.File(entry));
    else
      dir.Write(entry, "x");
  }
  TGlobals g;
  g.DataDir = dir.Path();
  g.DataExt = c.extension;
  // The scan must leave the current directory as it was; this copy is compared again after it.
  std::string before = CurrentDir();
  ScanDataDir(g);
  EXPECT_EQ(g.OldestDate, c.oldest);
  EXPECT_EQ(g.NewestDate, c.newest);
  EXPECT_EQ(CurrentDir(), before);
}

// A six-digit stem gets its century from the year: 960102 counts as 19960102, 050103 as 20050103
// and 291231 as 20291231, but 300101 as 19300101, so the turn lies at 30. A stem of seven digits
// is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanDataDirTest,
    testing::Values(
        TScanCase{"LongNamesAndNamesList",
                  {"19970102.TXT", "19970630.TXT", "AVERAGES.TXT"},
                  "TXT",
                  19970102,
                  19970630},
        TScanCase{"ShortNames", {"960102.ASX", "970630.ASX"}, "ASX", 19960102, 19970630},
        TScanCase{"MixedNamesAndCase", {"960102.txt", "19970630.TXT"}, "txt", 19960102, 19970630},
        TScanCase{
            "SevenDigitStemIsTheValue", {"1970101.TXT", "19970630.TXT"}, "TXT", 1970101, 19970630},
        TScanCase{"NoCalendarCheck", {"19971399.TXT"}, "TXT", 19971399, 19971399},
        TScanCase{"BoundsExcluded",
                  {"20300100.TXT", "300100.TXT", "300101.TXT"},
                  "TXT",
                  19300101,
                  19300101},
        TScanCase{"Empty", {}, "TXT", TGlobals::kNoOldestDate, 0},
        TScanCase{"ExtensionMustMatchWhole", {"19970102.TXT"}, "TX", TGlobals::kNoOldestDate, 0},
        TScanCase{
            "SubdirectoryCounts", {"19970701.TXT/", "19970102.TXT"}, "TXT", 19970102, 19970701},
        TScanCase{"SixDigitStemsOfThe2000s",
                  {"050103.TXT", "291231.TXT", "991231.TXT"},
                  "TXT",
                  19991231,
                  20291231},
        TScanCase{"StemsThatAreNoNumbers",
                  {"abc.TXT", "000abc.TXT", "12 34.TXT", "-970102.TXT"},
                  "TXT",
                  TGlobals::kNoOldestDate,
                  0},
        TScanCase{"EmptyExtensionMatchesNamesWithoutPoint",
                  {"19970102", "19970103.TXT"},
                  "",
                  19970102,
                  19970102}),
    [](const testing::TestParamInfo<TScanCase>& info) { return info.param.label; });

// The return value tells of the missing directory; the bounds are those of a directory without day
// files, so they alone cannot show the failure.
TEST(ScanDataDir, MissingDirectoryFindsNothingAndReportsPathNotFound) {
  TTempDir dir;
  TGlobals g;
  g.DataDir = dir.File("gone");
  g.DataExt = "TXT";
  EXPECT_EQ(ScanDataDir(g), kDirPathNotFound);
  EXPECT_EQ(g.OldestDate, TGlobals::kNoOldestDate);
  EXPECT_EQ(g.NewestDate, 0);
}

// All 3001 names pass the extension test, but only one stem is a number. That file ends in
// lower-case txt while TXT is asked for, so the match must also disregard case.
TEST(ScanDataDir, ThousandsOfEntries) {
  TTempDir dir;
  for (int i = 0; i < 3000; ++i) dir.Write("junk" + std::to_string(i) + ".TXT", "");
  dir.Write("19990104.txt", "");
  TGlobals g;
  g.DataDir = dir.Path();
  g.DataExt = "TXT";
  ScanDataDir(g);
  EXPECT_EQ(g.OldestDate, 19990104);
  EXPECT_EQ(g.NewestDate, 19990104);
}

// The short name is the date without its century, taken as a number: 20050103 leaves 50103, which
// has lost its leading zero, so the padded 050103 follows as a third name. 19970103 and 20150103
// leave six digits and need no third.
TEST(DayFileNames, LongShortAndZeroPadded) {
  EXPECT_EQ(DayFileNames(19970103, "TXT"),
            (std::vector<std::string>{"19970103.TXT", "970103.TXT"}));
  EXPECT_EQ(DayFileNames(20050103, "asx"),
            (std::vector<std::string>{"20050103.asx", "50103.asx", "050103.asx"}));
  EXPECT_EQ(DayFileNames(20150103, "TXT"),
            (std::vector<std::string>{"20150103.TXT", "150103.TXT"}));
}

// In the current directory, with or without an index, and in a directory
// named (from elsewhere) with its index, as a worker thread opens them.
TEST(OpenDayFile, TriesLongThenShortNamesWithoutRegardToCase) {
  TTempDir dir;
  dir.Write("970103.txt", "short");
  // This text and the next both begin with l, so the expected letter tells a long name from a
  // short one, not one spelling from the other.
  dir.Write("19970106.TXT", "long");
  dir.Write("19970106.txt", "long lower");
  dir.Write("050103.TXT", "padded");
  std::filesystem::create_directory(dir.File("19970108.TXT"));
  // Built once the directory is complete, then used again for every date of the third way.
  const TDirIndex namedIndex(dir.Path());
  // On success fileName is the name asked for, not the spelling on disk: 970103.txt is reported as
  // 970103.TXT. When nothing opens it is the short name, as 970107.TXT for 19970107.
  struct {
    int32_t date;
    int16_t result;
    const char* fileName;
    const char* firstChar;
  } cases[] = {
      {19970103, 0, "970103.TXT", "s"},
      {19970106, 0, "19970106.TXT", "l"},
      {20050103, 0, "050103.TXT", "p"},
      {19970107, TTextFile::kFileNotFound, "970107.TXT", ""},
      {19970108, TTextFile::kFileNotFound, "970108.TXT", ""},  // a directory is no day file
  };
  for (const auto& c : cases) {
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE(testing::Message() << c.date << " way " << way);
      TTextFile file;
      std::string fileName;
      // Starts at a value other than 0, so an opening that never sets it cannot pass for a
      // success.
      int16_t result = -1;
      if (way < 2) {
        // The index is given no path, so it must be made after the guard has changed the current
        // directory. Way 0 passes null in its place and opens without an index.
        TCurrentDirGuard inside(dir.Path());
        TDirIndex index;
        OpenDayFile(c.date, "TXT", file, fileName, result, way == 0 ? nullptr : &index);
      } else {
        OpenDayFileIn(dir.Path(), namedIndex, c.date, "TXT", file, fileName, result);
      }
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(fileName, c.fileName);
      if (result == 0) {
        EXPECT_EQ(std::string(1, file.ReadChar()), c.firstChar);
      }
    }
  }
}

}  // namespace
