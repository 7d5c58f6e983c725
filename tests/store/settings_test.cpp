/*
 * Checks what ReadSettings makes of qv.dat in the current directory and what WriteSettings leaves
 * in the directory named by g.StartDir. A table of cases drives the first: a fresh start-up
 * directory is filled, made current and read into a default TGlobals, whose fields are then
 * compared. Plain tests add the trace, a huge line, the written bytes and failed writes. The last
 * test does both, so it points StartDir and the current directory at the same place.
 */
#include "store/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/globals.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

// The settings read from a start-up directory that holds qv.dat with the
// given bytes and, in its subdirectory "data", day files of 19960102 and
// 19970630.
struct TReadCase {
  const char* label;
  std::string file;  // empty: no qv.dat at all
  int32_t periodFrom;
  std::string dataExt, dataDir, namesFile;
};

void PrintTo(const TReadCase& c, std::ostream* os) {
  *os << c.label;
}

class ReadSettingsTest : public testing::TestWithParam<TReadCase> {};

TEST_P(ReadSettingsTest, ReadsByTheRules) {
  const TReadCase& c = GetParam();
  TTempDir start;
  start.Write("data/19960102.TXT", "");
  start.Write("data/19970630.TXT", "");
  if (!c.file.empty()) start.Write("qv.dat", c.file);
  // The cases name the data directory relatively, so this must come before ReadSettings. Being
  // declared after start, it is destroyed first.
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  ReadSettings(g);
  EXPECT_EQ(g.PeriodFrom, c.periodFrom);
  EXPECT_EQ(g.DataExt, c.dataExt);
  EXPECT_EQ(g.DataDir, c.dataDir);
  EXPECT_EQ(g.NamesFile, c.namesFile);
  // The stored dates never survive: the scan and the newest date decide.
  bool dataFound = c.dataDir == "data" && (c.dataExt == "TXT" || c.dataExt == "txt");
  // The files on disk end in .TXT, so the case with "txt" also shows that the extension matches in
  // either case. In "Normal" the file stores 19970101 as the newest date, yet 19970630 is
  // expected.
  EXPECT_EQ(g.NewestDate, dataFound ? 19970630 : 0);
  EXPECT_EQ(g.OldestDate, dataFound ? 19960102 : TGlobals::kNoOldestDate);
  EXPECT_EQ(g.PeriodTo, g.NewestDate);
}

// A directory of 60 characters is kept whole; one beyond the path limit is
// cut to it.
const std::string kLongDir(60, 'd');
const std::string kTooLongDir(TGlobals::kPathMax + 10, 'd');

// The lines hold PeriodFrom, PeriodTo, NewestDate, OldestDate, DataExt, DataDir, NamesFile and
// End. Blank lines before a number are skipped, but a blank text line is an empty value. The
// extension is cut to three characters, so ASXX reads as ASX. A bound with month 13 counts as 0,
// so 19961305 becomes 19960102, while 19970532 stays although its day is 32. Without day files a
// zero PeriodFrom ends as kNoOldestDate.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadSettingsTest,
    testing::Values(
        TReadCase{"NoFile", "", TGlobals::kNoOldestDate, "", "", ""},
        TReadCase{
            "Normal",
            "19960105\r\n19970101\r\n19970101\r\n19960102\r\nTXT\r\ndata\r\nNAMES.TXT\r\nEnd\r\n",
            19960105, "TXT", "data", "NAMES.TXT"},
        TReadCase{"ZeroFromTakesOldest", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n", 19960102,
                  "TXT", "data", ""},
        TReadCase{
            "LongPathsKeptWhole",
            "19960105\r\n0\r\n0\r\n0\r\nASXX\r\n" + kLongDir + "\r\nABCDEFGHIJKLMNOP\r\nEnd\r\n",
            19960105, "ASX", kLongDir, "ABCDEFGHIJKLMNOP"},
        TReadCase{
            "PathsCutToThePathLimit",
            "19960105\r\n0\r\n0\r\n0\r\nTXT\r\n" + kTooLongDir + "\r\n" + kTooLongDir + "\r\n",
            19960105, "TXT", kTooLongDir.substr(0, TGlobals::kPathMax),
            kTooLongDir.substr(0, TGlobals::kPathMax)},
        // One bad line costs its own value only: the rest read as written.
        TReadCase{"LettersInTheFirstLineCostPeriodFromOnly",
                  "abc\r\n19970101\r\n0\r\n0\r\nTXT\r\ndata\r\nN\r\nEnd\r\n", 19960102, "TXT",
                  "data", "N"},
        TReadCase{"LettersInALaterLineKeepTheOthers",
                  "19960105\r\n1997x\r\n0\r\n0\r\nTXT\r\ndata\r\nN\r\nEnd\r\n", 19960105, "TXT",
                  "data", "N"},
        TReadCase{"AHugeNumberCostsItsValueOnly",
                  "x\r\n" + std::string(100000, '7') + "\r\n0\r\n0\r\nTXT\r\ndata\r\nN\r\n",
                  19960102, "TXT", "data", "N"},
        TReadCase{"NoEndLineAndExtraLines",
                  "19960105\r\n0\r\n0\r\n0\r\ntxt\r\ndata\r\nN\r\nmore\r\nlines\r\n", 19960105,
                  "txt", "data", "N"},
        TReadCase{"BlankLinesBeforeNumbers",
                  "\r\n\r\n  19960105\r\n\t0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\n", 19960105, "TXT",
                  "data", ""},
        TReadCase{"BareLineFeeds", "19960105\n0\n0\n0\nTXT\ndata\nN\nEnd\n", 19960105, "TXT",
                  "data", "N"},
        TReadCase{"CtrlZEndsTheFile", "19960105\r\n0\r\n0\r\n0\r\nTXT\r\nda\x1Ata\r\nN\r\n",
                  19960105, "TXT", "da", ""},
        TReadCase{"NoLineEndsAtAll", "19960105", 19960105, "", "", ""},
        // A bound that is no date is a bad line: 0, which takes the oldest.
        TReadCase{"NegativeAndOverflow", "-5\r\n99999999999\r\n", TGlobals::kNoOldestDate, "", "",
                  ""},
        TReadCase{"TheSmallestNumberIsNoDate",
                  "-2147483648\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n", 19960102, "TXT",
                  "data", ""},
        TReadCase{"OneIsNoDate", "1\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n", 19960102, "TXT",
                  "data", ""},
        TReadCase{"AMonthOfNoneIsNoDate", "19961305\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n",
                  19960102, "TXT", "data", ""},
        // What the period dialog and a start without day files store.
        TReadCase{"ADayPastTheMonthsEndIsKept",
                  "19970532\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n", 19970532, "TXT", "data",
                  ""},
        TReadCase{"TheNoDayFileDateIsKept", "99999999\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n",
                  99999999, "TXT", "data", ""},
        TReadCase{"Binary", std::string("\x01\x02\xff\xfe\x00\x80", 6), TGlobals::kNoOldestDate, "",
                  "", ""}),
    [](const testing::TestParamInfo<TReadCase>& info) { return info.param.label; });

TEST(ReadSettings, TheTraceSaysWhichLinesWereBad) {
  struct TCase {
    std::string file;
    std::vector<std::string> trace;
  };
  const TCase cases[] = {
      {"\r\n 19960105\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n", {}},
      {"\r\n19960105\r\nx\r\n0\r\n1e5\r\nTXT\r\ndata\r\nN\r\nEnd\r\n",
       {"qv.dat: line 3 unreadable, PeriodTo reset",
        "qv.dat: line 5 unreadable, OldestDate reset"}},
      {"19960105\r\n-2147483648\r\n0\r\n0\r\nTXT\r\ndata\r\nN\r\nEnd\r\n",
       {"qv.dat: line 2 unreadable, PeriodTo reset"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    TTempDir start;
    start.Write("qv.dat", c.file);
    TCurrentDirGuard inside(start.Path());
    TRecordingTrace trace;
    TGlobals g;
    ReadSettings(g);
    // Exact equality, so an additional line fails as well. No data directory exists here, and that
    // must go unreported.
    EXPECT_EQ(trace.Lines, c.trace);
    EXPECT_EQ(g.PeriodFrom, 19960105);
    EXPECT_EQ(g.DataExt, "TXT");
  }
}

// The sixth line is 20 MiB long and has no end, so it takes up the rest of the file: DataDir keeps
// its first kPathMax characters and nothing is left for NamesFile.
TEST(ReadSettings, HugeFileWithoutLineEndsIsReadQuickly) {
  TTempDir start;
  start.Write("qv.dat",
              "19960105\r\n2\r\n3\r\n4\r\nTXT\r\n" + std::string(20 * 1024 * 1024, 'x'));
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  ReadSettings(g);
  EXPECT_EQ(g.PeriodFrom, 19960105);
  EXPECT_EQ(g.DataDir, std::string(TGlobals::kPathMax, 'x'));
  EXPECT_EQ(g.NamesFile, "");
}

// The current directory is a different one, to show that StartDir decides. NamesFile is empty and
// still gets its own line, which keeps End in eighth place. The -3 shows that numbers are written
// without the reader's date check.
TEST(WriteSettings, WritesEightCrLfLinesIntoTheStartDirectory) {
  TTempDir start, elsewhere;
  TCurrentDirGuard inside(elsewhere.Path());
  TGlobals g;
  g.StartDir = start.Path();
  g.PeriodFrom = 19960102;
  g.PeriodTo = 19970630;
  g.NewestDate = 19970630;
  g.OldestDate = -3;
  g.DataExt = "TXT";
  g.DataDir = "/home/user/STOCKS";
  WriteSettings(g);
  EXPECT_EQ(start.Read("qv.dat"),
            "19960102\r\n19970630\r\n19970630\r\n-3\r\nTXT\r\n/home/user/STOCKS\r\n\r\nEnd\r\n");
  EXPECT_FALSE(elsewhere.Exists("qv.dat"));
}

// Writes the settings as an unprivileged user into a start-up directory and
// over an old qv.dat with the given permissions; returns qv.dat afterwards.
std::string WriteUnprivileged(mode_t dirMode, mode_t fileMode) {
  TTempDir start;
  start.Write("qv.dat", "old");
  ::chmod(start.File("qv.dat").c_str(), fileMode);
  ::chmod(start.Path().c_str(), dirMode);
  TGlobals g;
  g.StartDir = start.Path();
  {
    // Root passes over permission bits, so the write has to run without privileges for the modes
    // to count. The scope closes before the directory is opened up again and read.
    TUnprivilegedScope unprivileged;
    EXPECT_TRUE(unprivileged.Active());
    WriteSettings(g);
  }
  ::chmod(start.Path().c_str(), 0700);
  return start.Read("qv.dat");
}

// Mode 0555 on the directory forbids creating or renaming entries in it, so no new file can take
// the old one's place.
TEST(WriteSettings, AFailedWriteKeepsTheOldFile) {
  EXPECT_EQ(WriteUnprivileged(0555, 0644), "old");
}

// Renaming a file onto a directory fails even for root, so this needs no change of user or
// permissions.
TEST(WriteSettings, AFailedRenameLeavesNoTemporaryFile) {
  TTempDir start;
  std::filesystem::create_directory(start.File("qv.dat"));  // cannot be replaced by a file
  TGlobals g;
  g.StartDir = start.Path();
  WriteSettings(g);
  EXPECT_TRUE(std::filesystem::is_directory(start.File("qv.dat")));
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(start.Path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(WriteSettings, AMissingStartDirectoryWritesNothingElsewhere) {
  TTempDir start, elsewhere;
  TCurrentDirGuard inside(elsewhere.Path());
  TGlobals g;
  g.StartDir = start.File("gone");
  WriteSettings(g);
  EXPECT_FALSE(elsewhere.Exists("qv.dat"));
}

// A rename needs write permission on the directory, not on the file it replaces. With 0777 it
// would succeed, so the old text survives only if WriteSettings heeds the file's own 0444.
TEST(WriteSettings, ReadOnlySettingsFileIsLeftAlone) {
  EXPECT_EQ(WriteUnprivileged(0777, 0444), "old");
}

TEST(Settings, WrittenSettingsReadBack) {
  TTempDir start;
  start.Write("data/19960102.TXT", "");
  start.Write("data/19970630.TXT", "");
  TGlobals written;
  written.StartDir = start.Path();
  // Lies between the two day files, so it cannot be mistaken for the oldest date, which replaces a
  // missing value.
  written.PeriodFrom = 19960301;
  written.DataExt = "TXT";
  written.DataDir = "data";
  written.NamesFile = "NAMES.TXT";
  WriteSettings(written);
  TCurrentDirGuard inside(start.Path());
  TGlobals read;
  ReadSettings(read);
  EXPECT_EQ(read.PeriodFrom, 19960301);
  // Not set in written: it comes from the newest day file.
  EXPECT_EQ(read.PeriodTo, 19970630);
  EXPECT_EQ(read.DataExt, "TXT");
  EXPECT_EQ(read.DataDir, "data");
  EXPECT_EQ(read.NamesFile, "NAMES.TXT");
}

}  // namespace
