#include "company/code_list.h"

#include <gtest/gtest.h>

#include "platform/dir_services.h"
#include "store/globals.h"
#include "support/temp_dir.h"

namespace {

using TEntries = std::vector<std::string>;

class CodeListTest : public testing::Test {
 protected:
  CodeListTest() {
    g.DataDir = data.Path();
    g.DataExt = "TXT";
    g.PeriodFrom = 19970301;
    g.PeriodTo = 19970310;
    g.OldestDate = 19970303;
    g.NewestDate = 19970310;
  }

  // The list of one day file of 19970310 under the given name.
  TEntries ListOf(const std::string& text, const std::string& name = "19970310.TXT") {
    data.Write(name, text);
    TCodeListResult result = BuildCodeList(g, names);
    EXPECT_TRUE(result.Found);
    return result.Entries;
  }

  TTempDir start;
  TTempDir data;
  TCurrentDirGuard inside{start.Path()};
  TGlobals g;
  TCollection<TCodeItem> names{2000, 100};
};

TEST_F(CodeListTest, TakesTheNewestFileOfThePeriodByEitherName) {
  data.Write("19970306.TXT", "OLD,19970306,1\r\n");
  data.Write("970307.txt", "NEW,970307,1\r\n");
  data.Write("19970311.TXT", "LATER,19970311,1\r\n");
  g.PeriodTo = 19970309;  // a Sunday: it and the Saturday are tried and fail
  TCodeListResult result = BuildCodeList(g, names);
  EXPECT_TRUE(result.Found);
  EXPECT_EQ(result.FileName, "970307.TXT");
  EXPECT_FALSE(result.LongNames);
  EXPECT_EQ(result.Entries, TEntries{"NEW"});
  EXPECT_EQ(CurrentDir(), start.Path());

  data.Write("19970307.TXT", "LONG,19970307,1\r\n");
  result = BuildCodeList(g, names);
  EXPECT_TRUE(result.LongNames);
  EXPECT_EQ(result.Entries, TEntries{"LONG"});
}

TEST_F(CodeListTest, WithoutAFileInThePeriodOrItsDirectoryTheListIsEmpty) {
  data.Write("19970228.TXT", "OLD,19970228,1\r\n");
  start.Write("19970310.TXT", "ELSEWHERE,19970310,1\r\n");
  g.PeriodFrom = 0;  // replaced by OldestDate, which lies after the only file
  TCodeListResult result = BuildCodeList(g, names);
  EXPECT_EQ(g.PeriodFrom, 19970303);
  EXPECT_FALSE(result.Found);
  EXPECT_TRUE(result.Entries.empty());

  // A data directory that cannot be entered reads nothing from the current one.
  g.DataDir = data.File("gone");
  result = BuildCodeList(g, names);
  EXPECT_FALSE(result.Found);
  EXPECT_TRUE(result.Entries.empty());
  EXPECT_EQ(CurrentDir(), start.Path());
}

TEST_F(CodeListTest, LeavesOutLinesBelowTheDateFloor) {
  const std::string text =
      "D0309,970309,1\r\nD0310,970310,1\r\nD1995,19950101,1\r\nSLASH,97/03/10,1\r\n";
  // Found by its long name: the floor is the file's own yymmdd.
  EXPECT_EQ(ListOf(text), (TEntries{"D0310", "D1995", "SLASH"}));
  // Found by its short name: the floor is PeriodFrom's yymmdd.
  std::filesystem::remove(data.File("19970310.TXT"));
  g.PeriodFrom = 19970310;
  EXPECT_EQ(ListOf(text, "970310.TXT"), (TEntries{"D0310", "D1995", "SLASH"}));
  g.PeriodFrom = 19970309;
  EXPECT_EQ(ListOf(text, "970310.TXT"), (TEntries{"D0309", "D0310", "D1995", "SLASH"}));
}

TEST_F(CodeListTest, RejectsLinesOutsideTheFieldLimits) {
  EXPECT_EQ(ListOf("ABCDEFGHIJ,19970310,1\r\n"    // 10 characters: kept
                   "ABCDEFGHIJK,19970310,1\r\n"   // 11 characters: rejected
                   "NODATE,,1\r\n"                // no digits in the date
                   "WORDS,abc,1\r\n"              //
                   "LONGDATE,1997-03-10-0,1\r\n"  // date field of 12 characters
                   "A B,19970310,1\r\n"
                   "NOCOMMA 19970310 1\r\n"),
            (TEntries{"ABCDEFGHIJ", "A B"}));
}

TEST_F(CodeListTest, PassesOverAnEmptyLineAndTheLineAfterIt) {
  EXPECT_EQ(ListOf("AAA,19970310,1\r\n"
                   "\r\n"
                   "BBB,19970310,1\r\n"  // taken with the empty line
                   "CCC,19970310,1\r\n"
                   "\tTAB,19970310,1\r\n"  // a control character passes over its own line
                   "DDD,19970310,1\r\n"
                   "\xc4X,19970310,1\r\n"  // so does an 8-bit one
                   "EEE,19970310,1"),
            (TEntries{"AAA", "CCC", "DDD", "EEE"}));
}

TEST_F(CodeListTest, ReadsAtMost7000Lines) {
  std::string text;
  for (int i = 0; i < 7005; ++i)
    text += "C" + std::to_string(i) + (i % 2 ? ",19970310,1\r\n" : ",0,1\r\n");
  TEntries entries = ListOf(text);
  EXPECT_EQ(entries.size(), 3500u);  // rejected lines count too
  EXPECT_EQ(entries.back(), "C6999");
}

TEST_F(CodeListTest, AddsNamesFromTheNamesList) {
  g.NamesFile = "names.txt";
  names.Insert(std::make_shared<TCodeItem>("ABC", "ABC MINING LIMITED"));
  EXPECT_EQ(ListOf("AB,19970310,1\r\nABC,19970310,1\r\nXYZ,19970310,1\r\n"),
            (TEntries{"AB          ABC MINING LIMITED", "ABC          ABC MINING LIMITED",
                      "XYZ          "}));
}

}  // namespace
