/*
 * Checks the CSV import from its input text to the bytes of the day files it writes, and the price
 * and file-name rules beneath it. A table of cases drives one parameterised test: the text goes
 * through a fixture's input file and an import, then the data directory, the skip and fill counts
 * and the notes are compared. Separate tests cover refused files, a directory as input, and the
 * parsing rules called directly. The last two cancel an import, once while it writes days and once
 * while another import holds the lock on the directory.
 */
#include "import/csv_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "import/import_lock.h"
#include "import/import_rules.h"
#include "import_fixture.h"

namespace {

using TFiles = std::map<std::string, std::string>;

struct TCsvCase {
  const char* Label;
  const char* FileName;
  std::string Text;
  TFiles Expected;  // the data directory after the import
  // Sparse, like Filled below: a cause left out is expected to count zero, so a case also fails on
  // a skip it doesn't list.
  std::map<TSkipCause, int64_t> Skipped = {};
  std::map<TFillField, int64_t> Filled = {};
};

class CsvCase : public testing::TestWithParam<TCsvCase> {};

// Imports one file into the fixture's data directory and compares the whole map of names and
// texts, so a day file too many fails as surely as a wrong or absent one. None of the cases may
// have its file refused; bad rows have to be skipped singly.
TEST_P(CsvCase, WritesTheDayFilesOfItsRows) {
  const TCsvCase& c = GetParam();
  TImportFixture fixture;
  const TImportSummary summary = fixture.Import({fixture.Input(c.FileName, c.Text)});
  EXPECT_EQ(fixture.DataFiles(), c.Expected);
  EXPECT_EQ(summary.FilesRefused, 0);
  // Walks the whole enum by index, not the case's map, so that causes the case doesn't name are
  // checked too.
  for (int i = 0; i < kSkipCauseCount; ++i) {
    const auto cause = static_cast<TSkipCause>(i);
    const auto found = c.Skipped.find(cause);
    EXPECT_EQ(summary.Skipped[static_cast<std::size_t>(i)],
              found == c.Skipped.end() ? 0 : found->second)
        << SkipCauseText(cause);
  }
  for (int i = 0; i < kFillFieldCount; ++i) {
    const auto field = static_cast<TFillField>(i);
    const auto found = c.Filled.find(field);
    EXPECT_EQ(summary.Filled[static_cast<std::size_t>(i)],
              found == c.Filled.end() ? 0 : found->second)
        << FillFieldText(field);
  }
  // Nothing is skipped without a note saying where.
  EXPECT_EQ(
      static_cast<int64_t>(summary.Notes.size()) + summary.NotesLeftOut,
      summary.SkippedRows() + [&] {
        // Fills count fields, not rows: a row without open, high, low and volume adds four. In
        // EverySkipCauseCounted the 11 skips and 4 fills call for 15 notes, counting those left
        // out.
        int64_t filled = 0;
        for (int64_t n : summary.Filled) filled += n;
        return filled;
      }());
}

// Expected texts hold the rewritten form: codes in upper case and sorted within a day, dates as
// eight digits, CRLF ends, and prices rounded to thousandths, so 73.7975 becomes 73.798. Where
// semicolons separate the fields, "1,5" reads as 1.5. The quoted "B;P" stays one field, and its
// semicolon makes it a bad code. Of the 14 rows in EverySkipCauseCounted, 11 are skipped and 3
// written; a blank open, high, low or volume is written as 0, while a blank close loses the row.
const TCsvCase kCases[] = {
    {"YahooWithBomAndCrLf",
     "AAPL.csv",
     "\xEF\xBB\xBF"
     "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
     "2020-01-02,74.06,75.15,73.7975,75.0875,73.5,135480400\r\n"
     "2020-01-03,74.2875,75.145,74.125,74.3575,72.8,146322800\r\n",
     {{"20200102.TXT", "AAPL,20200102,74.06,75.15,73.798,75.088,135480400\r\n"},
      {"20200103.TXT", "AAPL,20200103,74.288,75.145,74.125,74.358,146322800\r\n"}}},
    {"StooqNameAndOpenInt",
     "aapl.us.txt",
     "Date,Open,High,Low,Close,Volume,OpenInt\n1999-12-31,163.000,170.5,160,165.10,1000,0\n",
     {{"19991231.TXT", "AAPL,19991231,163,170.5,160,165.1,1000\r\n"}}},
    {"CombinedWithNameColumnSortedByCode",
     "all_stocks_5yr.csv",
     "date,open,high,low,close,volume,Name\n"
     "2013-02-08,15.07,15.12,14.63,14.75,8407500,ZZ\n"
     "2013-02-08,67.7142,68.4014,66.8928,67.8542,158168416,aapl\n"
     "2013-02-08,1,2,0.5,1.5,10,A\n",
     {{"20130208.TXT",
       "A,20130208,1,2,0.5,1.5,10\r\n"
       "AAPL,20130208,67.714,68.401,66.893,67.854,158168416\r\n"
       "ZZ,20130208,15.07,15.12,14.63,14.75,8407500\r\n"}}},
    {"SemicolonsQuotesAndDecimalCommas",
     "prices.csv",
     "\"Ticker\";\"Date\";\"Open\";\"High\";\"Low\";\"Close\";\"Volume\"\r\n"
     "\"BHP\";\"2021/03/04\";\"1,5\";\"2\";\"1\";\"1,75\";\"300\"\r\n"
     " \"B;P\" ;20210304;1;1;1;1;1\r\n",
     {{"20210304.TXT", "BHP,20210304,1.5,2,1,1.75,300\r\n"}},
     {{TSkipCause::kBadCode, 1}}},
    {"DatesWithTimesAndHeaderInAnyCase",
     "XYZ_data.csv",
     "DATE,OPEN,HIGH,LOW,CLOSE,VOLUME\n"
     "2019-06-03 00:00:00,1,1,1,1,1\n2019-06-04T16:00:00Z,2,2,2,2,2\n20190605,3,3,3,3,3\n",
     {{"20190603.TXT", "XYZ,20190603,1,1,1,1,1\r\n"},
      {"20190604.TXT", "XYZ,20190604,2,2,2,2,2\r\n"},
      {"20190605.TXT", "XYZ,20190605,3,3,3,3,3\r\n"}}},
    {"EverySkipCauseCounted",
     "Q.csv",
     "Date,Open,High,Low,Close,Volume\n"
     ",1,1,1,1,1\n"                     // no date
     "2020-01-02,1,1,1,,1\n"            // no close
     "2020-02-30,1,1,1,1,1\n"           // no such day
     "2031-01-02,1,1,1,1,1\n"           // beyond what a day-file name carries
     "2020-01-03,-1,1,1,1,1\n"          // negative price
     "2020-01-06,1,1,1,1,1.5\n"         // fractional volume
     "2020-01-07,1,1,1,1,-3\n"          // negative volume
     "2020-01-08,1,n/a,1,1,1\n"         // not a number
     "2020-01-09,1,1,1,1,3000000000\n"  // more shares than a reader holds
     "2020-01-10,3000000,1,1,1,1\n"     // a price above 2147483.647
     "2020-01-13,1,1,1,2,7\n"
     "2020-01-13,1,1,1,3,8\n"  // second row for the date: the first stays
     "2020-01-14,,,,4,\n"      // fills
     "2020-01-15,1,1,1,5,9.000\n",
     {{"20200113.TXT", "Q,20200113,1,1,1,2,7\r\n"},
      {"20200114.TXT", "Q,20200114,0,0,0,4,0\r\n"},
      {"20200115.TXT", "Q,20200115,1,1,1,5,9\r\n"}},
     {{TSkipCause::kNoDate, 1},
      {TSkipCause::kNoClose, 1},
      {TSkipCause::kBadDate, 2},
      {TSkipCause::kNegativePrice, 1},
      {TSkipCause::kFractionalVolume, 1},
      {TSkipCause::kNegativeVolume, 1},
      {TSkipCause::kUnparsable, 1},
      {TSkipCause::kOutOfRange, 2},
      {TSkipCause::kDuplicate, 1}},
     {{TFillField::kOpen, 1},
      {TFillField::kHigh, 1},
      {TFillField::kLow, 1},
      {TFillField::kVolume, 1}}},
    {"CodesCheckedPerRow",
     "codes.csv",
     "Symbol,Date,Close\nbrk.b,2020-01-02,1\nTOOLONGCODE1,2020-01-02,1\nAT&T,2020-01-02,2\n"
     "A_B-C,2020-01-02,3\n^GSPC,2020-01-02,4\n",
     {{"20200102.TXT",
       "AT&T,20200102,0,0,0,2,0\r\nA_B-C,20200102,0,0,0,3,0\r\nBRK.B,20200102,0,0,0,1,0\r\n"}},
     {{TSkipCause::kBadCode, 2}},
     {{TFillField::kOpen, 3},
      {TFillField::kHigh, 3},
      {TFillField::kLow, 3},
      {TFillField::kVolume, 3}}},
    {"QuotedLineEndAndLastLineUnended",
     "M.csv",
     "\"Date\",\"Close\",\"Note\"\r\n\"2020-01-02\",\"1.5\",\"two\r\nlines\"\r\n2020-01-03,2,x",
     {{"20200102.TXT", "M,20200102,0,0,0,1.5,0\r\n"}, {"20200103.TXT", "M,20200103,0,0,0,2,0\r\n"}},
     {},
     {{TFillField::kOpen, 2},
      {TFillField::kHigh, 2},
      {TFillField::kLow, 2},
      {TFillField::kVolume, 2}}},
};

// The label becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Csv, CsvCase, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Label); });

// Four inputs fail for different reasons: no close column, no code to be had from the name, no
// content, and no such file. None of them may stop OK.csv, which stands among them, from being
// imported.
TEST(CsvImport, RefusesFilesItCannotTakeAndImportsTheRest) {
  TImportFixture fixture;
  const std::string noClose = fixture.Input("NOCLOSE.csv", "Date,Open\n2020-01-02,1\n");
  const std::string noCode = fixture.Input("^GSPC.csv", "Date,Close\n2020-01-02,1\n");
  const std::string empty = fixture.Input("EMPTY.csv", "");
  const std::string good = fixture.Input("OK.csv", "Date,Close\n2020-01-02,1\n");
  const TImportSummary summary =
      fixture.Import({noClose, noCode, empty, good, fixture.dir.File("missing.csv")});
  EXPECT_EQ(summary.FilesRefused, 4);
  EXPECT_EQ(fixture.DataFiles(), (TFiles{{"20200102.TXT", "OK,20200102,0,0,0,1,0\r\n"}}));
  std::vector<std::string> refused;
  for (const TImportNote& note : summary.Notes)
    if (note.Line == 0) refused.push_back(note.File);
  EXPECT_EQ(refused.size(), 4u);
}

// The directory is given before the combined file, and that order decides the result: AAA keeps
// its close of 1, and the later row with 9 counts as a duplicate.
TEST(CsvImport, ReadsTheCsvFilesOfADirectoryAndTakesTheFirstRowOfACodeAndDate) {
  TImportFixture fixture;
  fixture.Input("b/AAA.csv", "Date,Close\n2020-01-02,1\n");
  fixture.Input("b/BBB.TXT", "Date,Close\n2020-01-02,2\n");
  fixture.Input("b/notes.md", "Date,Close\n2020-01-02,3\n");
  // A combined file read after the directory repeats AAA's day.
  const std::string combined =
      fixture.Input("z.csv", "Name,Date,Close\nAAA,2020-01-02,9\nCCC,2020-01-02,3\n");
  const TImportSummary summary = fixture.Import({fixture.dir.File("in/b"), combined});
  EXPECT_EQ(fixture.DataFiles(), (TFiles{{"20200102.TXT",
                                          "AAA,20200102,0,0,0,1,0\r\nBBB,20200102,0,0,0,2,0\r\n"
                                          "CCC,20200102,0,0,0,3,0\r\n"}}));
  // AAA.csv, BBB.TXT and z.csv: the extension is matched in either case, and notes.md isn't
  // counted, though its content would parse.
  EXPECT_EQ(summary.Files, 3);
  EXPECT_EQ(summary.Skipped[static_cast<int>(TSkipCause::kDuplicate)], 1);
  const auto duplicate =
      std::find_if(summary.Notes.begin(), summary.Notes.end(), [](const TImportNote& note) {
        return note.Text.find(SkipCauseText(TSkipCause::kDuplicate)) != std::string::npos;
      });
  // An assertion that ends the test, since the lines below dereference the iterator.
  ASSERT_NE(duplicate, summary.Notes.end());
  EXPECT_EQ(duplicate->File, combined);
  EXPECT_EQ(duplicate->Line, 2);
}

// Prices are held as whole thousandths in an int32_t. The fourth decimal decides the rounding:
// 67.7145 goes up to 67715, 0.00049 falls to 0, and 9.9995 carries over into 10000, printed as
// "10".
TEST(ImportRules, PricesRoundHalfUpToThreeDecimalsAndPrintWithoutTrailingZeros) {
  struct {
    const char* Text;
    int32_t Thousandths;
    const char* Printed;
  } const cases[] = {
      {"163", 163000, "163"},
      {"154.830", 154830, "154.83"},
      {"67.7142", 67714, "67.714"},
      {"67.7145", 67715, "67.715"},
      {"0.0005", 1, "0.001"},
      {"0.00049", 0, "0"},
      {"9.9995", 10000, "10"},
      {".5", 500, "0.5"},
      {"2147483.647", 2147483647, "2147483.647"},
      {"+1.2", 1200, "1.2"},
      {"00012.000", 12000, "12"},
      {"1.05", 1050, "1.05"},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a parse that reports success without storing a price
    // is caught.
    int32_t value = -1;
    EXPECT_EQ(ParsePrice(c.Text, false, value), TValueResult::kOk) << c.Text;
    EXPECT_EQ(value, c.Thousandths) << c.Text;
    std::string printed;
    AppendPrice(printed, value);
    EXPECT_EQ(printed, c.Printed) << c.Text;
  }
  int32_t value = 0;
  // Half a thousandth above the largest price: rounding up would give 2147483648, one more than an
  // int32_t holds, so the range has to be judged after rounding.
  EXPECT_EQ(ParsePrice("2147483.6475", false, value), TValueResult::kOutOfRange);
  EXPECT_EQ(ParsePrice("1e-5", false, value), TValueResult::kUnparsable);
  EXPECT_EQ(ParsePrice("1,5", false, value), TValueResult::kUnparsable);
  // A minus sign alone doesn't make a price negative; zero with a sign is accepted.
  EXPECT_EQ(ParsePrice("-0", false, value), TValueResult::kOk);
  EXPECT_EQ(ParsePrice(".", false, value), TValueResult::kUnparsable);
}

// The directory, the extension, a ".us" before it and anything from an underscore on are dropped,
// but the ".B" of BRK.B stays. An underscore at the very start cuts nothing, hence "_DATA". An
// empty result means the name gives no usable code, as with the caret or with eleven characters.
TEST(ImportRules, CodesFromFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"AAPL.csv", "AAPL"},      {"dir/AAPL_data.csv", "AAPL"},
      {"aapl.us.txt", "AAPL"},   {"BRK.B.csv", "BRK.B"},
      {"brk-b.us.txt", "BRK-B"}, {"^GSPC.csv", ""},
      {"ELEVENCHARS.csv", ""},   {"X", "X"},
      {"_data.csv", "_DATA"},
  };
  for (const auto& [path, code] : cases) EXPECT_EQ(CodeFromFileName(path), code) << path;
}

}  // namespace

namespace {

TEST(CsvImport, ACancelledImportWritesNoFurtherDayAndEachWrittenOneWhole) {
  TImportFixture fixture;
  // Stopping at day 28 keeps every date real in all months, which gives 12 * 28 = 336 days, enough
  // for the cancel to come with days still unwritten.
  std::string rows = "Date,Close\n";
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 28; ++day)
      rows += "2019-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-" +
              (day < 10 ? "0" : "") + std::to_string(day) + ",1.5\n";
  TImportOptions options;
  options.Inputs = {fixture.Input("AAA.csv", rows)};
  options.OutDir = fixture.Data();
  // The progress callback sets this at its first call with an empty file name, and the "cancel ||"
  // keeps it set if a later call brings a name.
  std::atomic<bool> cancel{false};
  // Cancel as soon as the first day file is written.
  const TImportSummary summary = ImportCsv(
      options, [&](double, const std::string& file) { cancel = cancel || file.empty(); }, &cancel);
  EXPECT_TRUE(summary.Cancelled);
  EXPECT_GT(summary.NewDays, 0);
  // At least one day and at most 335 were written, so the cancel took effect partway through.
  EXPECT_LT(summary.NewDays, 12 * 28);
  const auto files = fixture.DataFiles();
  EXPECT_EQ(static_cast<int>(files.size()), summary.NewDays);
  // The date in each name rebuilds the full line expected in that file, so a day cut short by the
  // cancel would show.
  for (const auto& [name, text] : files)
    EXPECT_EQ(text, "AAA," + name.substr(0, 8) + ",0,0,0,1.5,0\r\n") << name;
}

// Cancelled while another import into the directory writes: nothing is
// written, and the summary says no row was imported.
TEST(CsvImport, AnImportCancelledWhileItWaitsSaysItWroteNothing) {
  TImportFixture fixture;
  TImportOptions options;
  options.Inputs = {fixture.Input("AAA.csv", "Date,Close\n2019-01-02,1.5\n2019-01-03,1.6\n")};
  options.OutDir = fixture.Data();
  std::atomic<bool> cancel{false};
  // Called when the import finds the directory locked; cancelling from here makes sure that the
  // cancel arrives during the wait and not before it.
  options.Waiting = [&] { cancel = true; };
  std::filesystem::create_directories(fixture.Data());
  // Held until the test ends, so the import below can't get the lock and returns only because it
  // is cancelled.
  const TImportLock other(fixture.Data(), nullptr);
  const TImportSummary summary = ImportCsv(options, {}, &cancel);
  EXPECT_TRUE(summary.Cancelled);
  EXPECT_EQ(summary.Imported, 0);
  EXPECT_TRUE(fixture.DataFiles().empty());
  const std::vector<std::string> lines = summary.Lines();
  // The rows read are still counted, 2 of them, while the imported figure stays 0 because no day
  // reached the directory.
  EXPECT_EQ(lines.front(), "1 file, 2 rows: 0 imported for 1 company.");
  EXPECT_EQ(lines.back(), "Cancelled before any day was written: the data directory is as it was.");
}

}  // namespace
