/*
 * Checks how a session is kept as text: SessionText writes it and ParseSession reads it, while
 * WriteSession and ReadSession do the same with a file. A line that cannot be used is passed over
 * and its number goes into Problem, and the value it would have set stays as it was. Problem is
 * empty when there is nothing to report, and Found tells whether there was a file. The round trips
 * compare whole sessions; the tests with damaged input look at single fields and at the exact
 * wording of Problem.
 */
#include "store/session_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

// A field that is not written or not read back shows in the comparison only if its value here
// differs from the default, so a new field of TSession belongs here with such a value.
TSession FullSession() {
  TSession s;
  s.HasGeometry = true;
  s.X = -20;
  s.Y = 40;
  s.Width = 1024;
  s.Height = 700;
  s.Maximized = false;
  s.Screen = "HDMI-1";
  s.Restore = false;
  s.LastCompany = "BHP";
  s.DayWidth = 40;
  s.NewestDayInView = 19970630;
  s.Labels = false;
  s.Crosshair = true;
  s.SmoothLines = false;
  s.LogPrices = true;
  s.PriceStyle = 2;
  s.MovingAverages = true;
  s.AverageLengths = {2, 1000};
  s.CompanyVsMarket = true;
  s.VolumeBars = true;
  s.RecentCompanies = {"BHP", "ABC", "A.B-C"};
  // Bytes a path may hold that the file's own syntax uses.
  s.RecentDataDirs = {" /data/ with=equals;and\\back ", "/\xe9t\xe9\n\t/x"};
  return s;
}

TEST(SessionFileTest, WhatIsWrittenReadsBackTheSame) {
  const TSessionRead read = ParseSession(SessionText(FullSession()));
  EXPECT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session, FullSession());
  // The defaults too: a fresh session written and read again.
  EXPECT_EQ(ParseSession(SessionText(TSession{})).Session, TSession{});
}

TEST(SessionFileTest, ReadsTheIniLayout) {
  // Windows line ends, blanks around the equals sign, a comment, and keys and sections the reader
  // does not know are all accepted without a word in Problem.
  const TSessionRead read = ParseSession(
      "; written by hand\r\n"
      "[Window]\r\nGeometry = 10, 20, 800, 600\r\nMaximized=false\r\n\r\n"
      "[Chart]\r\nLastCompany=bhp\r\nDayWidth=7\r\nNewestDayInView=20040227\r\n"
      "Overlay=sma20\r\n"  // a key of a later version
      "[RecentCompanies]\r\n2=XYZ\r\n1=ABC\r\n3=abc\r\n"
      "[RecentDataDirectories]\r\n1=/m\r\n"
      "[Printing]\r\nMargins=1\r\n");
  EXPECT_EQ(read.Problem, "");
  const TSession& s = read.Session;
  EXPECT_TRUE(s.HasGeometry);
  EXPECT_EQ((std::vector<int32_t>{s.X, s.Y, s.Width, s.Height}),
            (std::vector<int32_t>{10, 20, 800, 600}));
  EXPECT_FALSE(s.Maximized);
  // Codes are raised to capitals. That also turns the abc under number 3 into a second ABC, which
  // is why only two recent companies remain.
  EXPECT_EQ(s.LastCompany, "BHP");
  EXPECT_EQ(s.DayWidth, 7);
  EXPECT_EQ(s.NewestDayInView, 20040227);
  // In the order of their numbers, a second copy dropped.
  EXPECT_EQ(s.RecentCompanies, (std::vector<std::string>{"ABC", "XYZ"}));
  EXPECT_EQ(s.RecentDataDirs, (std::vector<std::string>{"/m"}));
}

// Each bad line costs its own value alone; the lines around it still count.
struct TBadLineCase {
  const char* label;
  std::string line;
};

// GoogleTest finds this overload through the namespace of its argument and prints the label
// instead of the bytes of the struct, so it must stay in the same namespace as TBadLineCase.
void PrintTo(const TBadLineCase& c, std::ostream* os) {
  *os << c.label;
}

class SessionBadLineTest : public testing::TestWithParam<TBadLineCase> {};

TEST_P(SessionBadLineTest, IsPassedOverAlone) {
  // The line under test is the third, between good ones. DayWidth and the section after it show
  // that reading goes on, within the section and beyond it.
  const std::string text =
      "[Chart]\nLastCompany=ABC\n" + GetParam().line + "\nDayWidth=12\n[RecentCompanies]\n1=XYZ\n";
  const TSessionRead read = ParseSession(text);
  EXPECT_EQ(read.Problem, "quorvel.ini: line 3 ignored");
  EXPECT_EQ(read.Session.DayWidth, 12);
  EXPECT_EQ(read.Session.RecentCompanies, std::vector<std::string>{"XYZ"});
  // What the bad line would have set keeps its default.
  const TSession defaults;
  EXPECT_EQ(read.Session.Restore, defaults.Restore);
  EXPECT_EQ(read.Session.NewestDayInView, defaults.NewestDayInView);
  EXPECT_EQ(read.Session.HasGeometry, defaults.HasGeometry);
  EXPECT_EQ(read.Session.Labels, defaults.Labels);
}

// 32768 is one more than an int16_t can hold, and 19970230 has the form of a date but is no day.
// Booleans and price styles must be words, so 1 and 2 are refused. A hex escape needs two digits,
// and a zero byte is refused both escaped and raw. The raw one needs the length 12, for 9
// characters, the zero and 2 more; without it the string would end at "tr".
INSTANTIATE_TEST_SUITE_P(
    Lines, SessionBadLineTest,
    testing::Values(TBadLineCase{"NoEquals", "just words"}, TBadLineCase{"NoKey", "=true"},
                    TBadLineCase{"NotABool", "Restore=maybe"},
                    TBadLineCase{"WidthTooLarge", "DayWidth=32768"},
                    TBadLineCase{"WidthNotANumber", "DayWidth=12px"},
                    TBadLineCase{"NotADate", "NewestDayInView=19970230"},
                    TBadLineCase{"NegativeDate", "NewestDayInView=-19970101"},
                    TBadLineCase{"CodeWithBlank", "LastCompany=AB C"},
                    TBadLineCase{"CodeTooLong", "LastCompany=ABCDEFGHIJKLMNOPQRST"},
                    TBadLineCase{"BrokenEscape", "Labels=\\q"},
                    TBadLineCase{"CutHexEscape", "LastCompany=A\\x4"},
                    TBadLineCase{"ZeroByte", "LastCompany=A\\x00B"},
                    TBadLineCase{"RawZeroByte", std::string("Labels=tr\0ue", 12)},
                    TBadLineCase{"BoolAsNumber", "Crosshair=1"},
                    TBadLineCase{"UnknownPriceStyle", "PriceStyle=Renko"},
                    TBadLineCase{"PriceStyleAsNumber", "PriceStyle=2"}));

// The two lengths stand or fall together: one bad number, a missing one or a third leaves both
// defaults in place. 1 and 1001 are refused, while the round trip of FullSession keeps 2 and 1000,
// so these are the ends of the range.
TEST(SessionFileTest, AverageLengthsAreTwoInRangeOrNone) {
  const TSession defaults;
  for (const char* bad : {"50", "1,200", "50,1001", "50,", "50;200", "50,200,300"}) {
    const TSessionRead read = ParseSession(std::string("[Overlays]\nMovingAverageLengths=") + bad +
                                           "\nVolumeBars=true\n");
    EXPECT_EQ(read.Problem, "quorvel.ini: line 2 ignored") << bad;
    EXPECT_EQ(read.Session.AverageLengths, defaults.AverageLengths) << bad;
    EXPECT_TRUE(read.Session.VolumeBars) << bad;
  }
  const TSessionRead read = ParseSession("[Overlays]\nMovingAverageLengths = 7, 300\n");
  EXPECT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session.AverageLengths, (std::array<int32_t, 2>{7, 300}));
}

TEST(SessionFileTest, BadGeometryAndBrokenSectionsKeepTheRest) {
  const TSessionRead read = ParseSession(
      "[Window]\nGeometry=1,2,0,600\nGeometry=1,2,3\nGeometry=a,b,c,d\nMaximized=false\n"
      "[Chart\nLastCompany=LOST\n[Chart]\nLastCompany=KEPT\n"
      "[RecentDataDirectories]\n1=\n2=/ok\n");
  EXPECT_EQ(read.Problem, "quorvel.ini: lines 2, 3, 4, 6, 11 ignored");
  EXPECT_FALSE(read.Session.HasGeometry);
  EXPECT_FALSE(read.Session.Maximized);
  EXPECT_EQ(read.Session.LastCompany, "KEPT");
  EXPECT_EQ(read.Session.RecentDataDirs, std::vector<std::string>{"/ok"});
}

// Only the first ten numbers are spelled out and the rest are counted, 5000 - 10 = 4990, so the
// message stays short however long the file is.
TEST(SessionFileTest, ManyBadLinesMakeOneShortTraceLine) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "garbage\n";
  EXPECT_EQ(ParseSession(text).Problem,
            "quorvel.ini: lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 4990 more ignored");
}

TEST(SessionFileTest, RecentListsKeepTheirBounds) {
  std::string text = "[RecentCompanies]\n";
  for (int i = 1; i <= 12; ++i) text += std::to_string(i) + "=C" + std::to_string(i) + "\n";
  const TSessionRead read = ParseSession(text);
  // Numbers beyond the list's length are not ours: passed over silently.
  EXPECT_EQ(read.Problem, "");
  EXPECT_EQ(read.Session.RecentCompanies.size(), TSession::kMaxRecentCompanies);

  // The newest entry goes to the front. C is already in the list, so it moves and the length stays
  // 3; D is new and pushes out the last entry, B.
  std::vector<std::string> list = {"A", "B", "C"};
  AddRecent(list, "C", 3);
  EXPECT_EQ(list, (std::vector<std::string>{"C", "A", "B"}));
  AddRecent(list, "D", 3);
  EXPECT_EQ(list, (std::vector<std::string>{"D", "C", "A"}));
}

// Whole files that are not read at all.
TEST(SessionFileTest, SpecialFilesAreIgnoredWhole) {
  TTempDir dir;
  // A missing file is a normal state and not a problem: Found is false and there is nothing to
  // report.
  EXPECT_FALSE(ReadSession(dir.File("quorvel.ini")).Found);
  EXPECT_EQ(ReadSession(dir.File("quorvel.ini")).Problem, "");

  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here. A reader that did not look at the kind of file would hang in this test.
  const std::string fifo = dir.File("fifo.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadSession(fifo).Problem, "quorvel.ini: not a regular file, ignored");

  std::filesystem::create_directory(dir.File("dir.ini"));
  EXPECT_EQ(ReadSession(dir.File("dir.ini")).Problem, "quorvel.ini: not a regular file, ignored");

  // The filler alone has the greatest size allowed, so the two lines before it take the file over
  // the limit. They are valid, and the empty LastCompany below shows that not even the beginning
  // of such a file is used.
  dir.Write("huge.ini", "[Chart]\nLastCompany=ABC\n" + std::string(TSession::kMaxFileSize, ';'));
  const TSessionRead huge = ReadSession(dir.File("huge.ini"));
  EXPECT_EQ(huge.Problem, "quorvel.ini: larger than 65536 bytes, ignored");
  EXPECT_EQ(huge.Session.LastCompany, "");

  dir.Write("locked.ini", "[Chart]\nLastCompany=ABC\n");
  ::chmod(dir.File("locked.ini").c_str(), 0);
  // Mode 0 does not keep root from reading, so the check needs an unprivileged user and is left
  // out where the scope could not become one. It comes last because the scope lasts until the end
  // of the test.
  TUnprivilegedScope unprivileged;
  if (unprivileged.Active()) {
    EXPECT_EQ(ReadSession(dir.File("locked.ini")).Problem, "quorvel.ini: cannot be read, ignored");
  }
}

TEST(SessionFileTest, WritesTheFileWhole) {
  TTempDir dir;
  ASSERT_TRUE(WriteSession(dir.File("quorvel.ini"), FullSession()));
  const TSessionRead read = ReadSession(dir.File("quorvel.ini"));
  // Found is checked as well as the contents, since it is what tells a session read from a file
  // from one that is all defaults.
  EXPECT_TRUE(read.Found);
  EXPECT_EQ(read.Session, FullSession());
  // Into a directory that is gone: false, nothing written.
  EXPECT_FALSE(WriteSession(dir.File("gone/quorvel.ini"), FullSession()));
}

}  // namespace
