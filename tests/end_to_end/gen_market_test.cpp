// The sample-market generator, run as built: what it writes must be a market
// the program can read, the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "store/data_dir.h"
#include "store/globals.h"
#include "support/temp_dir.h"

namespace {

namespace chr = std::chrono;
namespace fs = std::filesystem;

// The exit code stays at -1 when the command could not be started or did not end by itself, so
// such a run never looks like a success.
struct TRun {
  int exitCode = -1;
  std::string output;
};

// Runs the generator through the shell. The arguments are passed on unquoted so that one string
// can hold several options, which means callers must quote paths themselves. Error output is
// merged into the normal output so that tests can see messages from either.
TRun RunGenerator(const std::string& arguments) {
  TRun run;
  const std::string command = std::string("'") + QUORVEL_GENMARKET + "' " + arguments + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  // The loop above reads to the end of the output first, so the generator cannot stall on a full
  // pipe. Only pclose gives the exit status.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Directory order is unspecified, hence the sort. Digits sort before letters, so the day files
// come first in date order and NAMES.TXT follows them.
std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// True when every line, the last one included, ends with CR LF and no CR or
// LF stands anywhere else.
bool AllLinesEndWithCrLf(const std::string& bytes) {
  // An empty file fails here. Because the last byte is now known to be LF, a CR found in the loop
  // always has a byte after it.
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] != '\n') return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

// The lines between CR LF pairs; a last line without one is kept too.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    // Steps over the CR LF. After a last line without one this lands past the size, which ends the
    // loop.
    start = end + 2;
  }
  return lines;
}

// Empty fields are kept: "a,,b" gives three fields, and an empty line gives one empty field.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    // At the last field end is npos, and substr cuts the oversized length down to what is left.
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// Prices are whole numbers so that comparisons such as close against twice the open are exact.
struct TLine {
  std::string code;
  int32_t date;
  long long open, high, low, close, volume;  // prices in thousandths
};

// Pads the decimals to three digits: "12.5" becomes 12 and "500", which gives 12500. The text must
// contain a point, and digits after the third would be dropped; ParseLine lets through only prices
// that meet both conditions.
long long Thousandths(const std::string& price) {
  const std::size_t point = price.find('.');
  std::string decimals = price.substr(point + 1);
  decimals.resize(3, '0');
  return std::stoll(price.substr(0, point)) * 1000 + std::stoll(decimals);
}

// CODE,yyyymmdd,open,high,low,close,volume with prices of 1 to 3 decimals.
bool ParseLine(const std::string& text, TLine& line) {
  static const std::regex layout("[A-Z]{3,6},[0-9]{8},([0-9]{1,6}\\.[0-9]{1,3},){4}[0-9]{1,12}");
  // Checked before any conversion: the digit limits in the pattern keep every number within its
  // type, and line is left untouched when the text does not fit.
  if (!std::regex_match(text, layout)) return false;
  const std::vector<std::string> f = Split(text, ',');
  line = {f[0],
          std::stoi(f[1]),
          Thousandths(f[2]),
          Thousandths(f[3]),
          Thousandths(f[4]),
          Thousandths(f[5]),
          std::stoll(f[6])};
  return true;
}

// The reasons the market average passes over a line.
enum class TReject { kNone, kZero, kBigChange, kHugeVolume };

// The first reason that applies wins, so a line with an open of 0 counts as kZero even if its
// close is high. A close of exactly twice the open still passes: 500 to 1000 is accepted, 500 to
// 1001 is not. A volume of exactly 100000000 is rejected.
TReject Rejection(const TLine& line) {
  if (line.open == 0 || line.close == 0 || line.volume == 0) return TReject::kZero;
  if (line.close > 2 * line.open) return TReject::kBigChange;
  if (line.volume >= 100000000) return TReject::kHugeVolume;
  return TReject::kNone;
}

int32_t DateOf(chr::sys_days day) {
  const chr::year_month_day ymd{day};
  return int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
}

// The reverse of DateOf: 19971222 gives 1997, then 199712 % 100 = 12, then 22.
chr::sys_days DayOf(int32_t date) {
  return chr::year{date / 10000} / (date / 100 % 100) / (date % 100);
}

bool IsWeekday(chr::sys_days day) {
  const chr::weekday weekday{day};
  return weekday != chr::Saturday && weekday != chr::Sunday;
}

// A small market generated once: three years from late December, so that
// it takes in three Christmases and three New Years.
class GeneratedMarket : public testing::Test {
 protected:
  // Has to agree with the --start and --years in the commands below. It is a Monday and no
  // holiday, so a day file for it is expected.
  static constexpr int32_t kStart = 19971222;
  static constexpr int32_t kEnd = 20001222;  // first day not generated

  // Runs once for the whole suite, as each test only reads the result. A failed run leaves the map
  // empty and is reported by SetUp.
  static void SetUpTestSuite() {
    dir_ = new TTempDir;
    summary_ = new TRun(RunGenerator("--companies 40 --years 3 --start 19971222 --ext ASX --out '" +
                                     dir_->File("market") + "'"));
    days_ = new std::map<int32_t, std::vector<TLine>>;
    if (summary_->exitCode != 0) return;
    for (const std::string& name : FileNames(dir_->File("market"))) {
      // Names and lines of another shape are reported by the tests.
      if (!std::regex_match(name, std::regex("[0-9]{8}\\.ASX"))) continue;
      // Creates the day even if none of its lines parse, so that a file without usable lines shows
      // up as an empty day.
      std::vector<TLine>& lines = (*days_)[std::stoi(name.substr(0, 8))];
      TLine line;
      for (const std::string& text : Lines(dir_->Read("market/" + name)))
        if (ParseLine(text, line)) lines.push_back(line);
    }
  }
  static void TearDownTestSuite() {
    delete days_;
    delete summary_;
    delete dir_;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on a market
    // with at least one day.
    ASSERT_EQ(summary_->exitCode, 0) << summary_->output;
    ASSERT_FALSE(days_->empty());
  }

  static std::string Market() { return dir_->File("market"); }

  // Static because a new fixture object is made for each test while the market is shared by all of
  // them.
  static TTempDir* dir_;
  static TRun* summary_;
  static std::map<int32_t, std::vector<TLine>>* days_;
};

TTempDir* GeneratedMarket::dir_ = nullptr;
TRun* GeneratedMarket::summary_ = nullptr;
std::map<int32_t, std::vector<TLine>>* GeneratedMarket::days_ = nullptr;

TEST_F(GeneratedMarket, SameOptionsGiveTheSameBytes) {
  TTempDir again;
  const TRun run = RunGenerator("--companies 40 --years 3 --start 19971222 --ext ASX --out '" +
                                again.File("market") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> names = FileNames(Market());
  ASSERT_EQ(FileNames(again.File("market")), names);
  // The contents are compared inside ASSERT_TRUE so that a difference prints the file's name and
  // not two whole files.
  for (const std::string& name : names)
    ASSERT_TRUE(dir_->Read("market/" + name) == again.Read("market/" + name)) << name;
}

TEST_F(GeneratedMarket, SummaryCountsWhatWasWritten) {
  // Counted again from the files on disk, NAMES.TXT included, which is why the day files are one
  // fewer than the files.
  long long files = 0, lines = 0, bytes = 0;
  for (const std::string& name : FileNames(Market())) {
    const std::string text = dir_->Read("market/" + name);
    ++files;
    lines += std::count(text.begin(), text.end(), '\n');
    bytes += static_cast<long long>(text.size());
  }
  const std::string expected = std::to_string(files) + " files (" + std::to_string(files - 1) +
                               " day files and NAMES.TXT), " + std::to_string(lines) + " lines, " +
                               std::to_string(bytes) + " bytes";
  EXPECT_NE(summary_->output.find(expected), std::string::npos) << summary_->output;
  // The summary must be the only line of output; a warning beside it would fail here.
  EXPECT_EQ(std::count(summary_->output.begin(), summary_->output.end(), '\n'), 1);
}

TEST_F(GeneratedMarket, OneLongNamedFilePerWeekdayLessAFewHolidays) {
  const std::regex dayFile("[0-9]{8}\\.ASX");
  for (const std::string& name : FileNames(Market()))
    EXPECT_TRUE(name == "NAMES.TXT" || std::regex_match(name, dayFile)) << name;

  std::map<int, int> missingPerYear;
  for (chr::sys_days day = DayOf(kStart); day < DayOf(kEnd); day += chr::days{1}) {
    const int32_t date = DateOf(day);
    // Month and day as one number: 19971225 gives 1225.
    const int monthDay = date % 10000;
    const bool present = days_->count(date) != 0;
    if (!IsWeekday(day)) {
      EXPECT_FALSE(present) << date << " is a weekend day";
    } else if (monthDay == 101 || monthDay == 1225 || monthDay == 1226) {
      EXPECT_FALSE(present) << date << " is a holiday";
    }
    if (IsWeekday(day) && !present) ++missingPerYear[date / 10000];
  }
  EXPECT_EQ(days_->begin()->first, kStart);
  EXPECT_LT(days_->rbegin()->first, kEnd);
  // Only these two years lie wholly within the range. In 1998 the 26th of December is a Saturday,
  // and in 1999 both Christmas days fall on a weekend, so a minimum of three calls for other
  // holidays as well.
  for (int year : {1998, 1999}) {
    EXPECT_GE(missingPerYear[year], 3) << year;
    EXPECT_LE(missingPerYear[year], 10) << year;
  }
}

TEST_F(GeneratedMarket, ProgramScanFindsTheFirstAndLastDay) {
  TGlobals globals;
  globals.DataDir = Market();
  // Lower case, while the files end in .ASX: the scan must ignore case.
  globals.DataExt = "asx";
  ScanDataDir(globals);
  EXPECT_EQ(globals.OldestDate, days_->begin()->first);
  EXPECT_EQ(globals.NewestDate, days_->rbegin()->first);
}

TEST_F(GeneratedMarket, LinesFollowTheDayFileLayout) {
  std::set<std::size_t> decimals;
  TLine parsed;
  for (const std::string& name : FileNames(Market())) {
    if (name == "NAMES.TXT") continue;
    const std::string bytes = dir_->Read("market/" + name);
    EXPECT_TRUE(AllLinesEndWithCrLf(bytes)) << name;
    for (const std::string& text : Lines(bytes)) {
      ASSERT_TRUE(ParseLine(text, parsed)) << name << ": " << text;
      const std::vector<std::string> f = Split(text, ',');
      // Counts the digits after the point: "12.5" has size 4 and its point at 2, which gives 1.
      for (int i = 2; i <= 5; ++i) decimals.insert(f[i].size() - f[i].find('.') - 1);
    }
  }
  // Each number of decimals must occur somewhere in the market, so that a reader of these files
  // meets all three forms.
  EXPECT_EQ(decimals, (std::set<std::size_t>{1, 2, 3}));
  for (const auto& [date, lines] : *days_) {
    ASSERT_FALSE(lines.empty()) << date;
    std::set<std::string> codes;
    for (const TLine& l : lines) {
      EXPECT_EQ(l.date, date) << l.code;
      EXPECT_TRUE(codes.insert(l.code).second) << date << ": " << l.code << " twice";
      // Lines the filters reject are exempt, as a zero price need not fit between low and high.
      if (Rejection(l) == TReject::kNone) {
        EXPECT_LE(l.low, std::min(l.open, l.close)) << date << ": " << l.code;
        EXPECT_GE(l.high, std::max(l.open, l.close)) << date << ": " << l.code;
      }
    }
  }
}

TEST_F(GeneratedMarket, CompaniesKeepTheirOrderFromDayToDay) {
  // Ranks by the order of one day; every day must list common codes alike.
  const std::vector<TLine>& reference = days_->begin()->second;
  std::map<std::string, int> rank;
  // The size is taken before the insertion, so the first code gets rank 0, the next 1 and so on.
  for (const TLine& l : reference) rank.emplace(l.code, int(rank.size()));
  for (const auto& [date, lines] : *days_) {
    int last = -1;
    for (const TLine& l : lines) {
      auto it = rank.find(l.code);
      // A company that is not listed on the first day has no rank to compare.
      if (it == rank.end()) continue;
      // Gaps are allowed, since a company may miss a day: ranks 0, 3, 7 pass, while 0, 7, 3 fail
      // at the last.
      EXPECT_GT(it->second, last) << date << ": " << l.code << " out of order";
      last = it->second;
    }
  }
}

TEST_F(GeneratedMarket, EveryDayHasLinesTheMarketFiltersReject) {
  std::map<TReject, int> kinds;
  bool exactVolumeLimit = false;
  for (const auto& [date, lines] : *days_) {
    int rejected = 0;
    for (const TLine& l : lines) {
      const TReject reason = Rejection(l);
      if (reason != TReject::kNone) ++rejected, ++kinds[reason];
      // A volume right at the limit must occur at least once, because it is the value that tells
      // "at least" from "more than" in a filter.
      exactVolumeLimit = exactVolumeLimit || l.volume == 100000000;
    }
    EXPECT_GE(rejected, 1) << date;
    // At most a quarter of the lines may be rejected: of 40 lines, 10 are accepted here and 11 are
    // not.
    EXPECT_LE(rejected * 4, int(lines.size())) << date << ": most lines should pass";
  }
  EXPECT_GT(kinds[TReject::kZero], 0);
  EXPECT_GT(kinds[TReject::kBigChange], 0);
  EXPECT_GT(kinds[TReject::kHugeVolume], 0);
  EXPECT_TRUE(exactVolumeLimit);
}

TEST_F(GeneratedMarket, NamesListHoldsEveryCompanyInQuotedFields) {
  // Four quoted fields: the code, an empty one, a name of 1 to 50 capitals and blanks, and a last
  // one of letters and blanks.
  const std::regex entry("\"([A-Z]{3,6})\",\"\",\"([A-Z][A-Z ]{0,49})\",\"([A-Za-z ]+)\"");
  std::set<std::string> listed;
  const std::string bytes = dir_->Read("market/NAMES.TXT");
  EXPECT_TRUE(AllLinesEndWithCrLf(bytes));
  for (const std::string& text : Lines(bytes)) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, entry)) << text;
    EXPECT_TRUE(listed.insert(match[1]).second) << match[1] << " twice";
  }
  std::set<std::string> traded;
  for (const auto& [date, lines] : *days_)
    for (const TLine& l : lines) traded.insert(l.code);
  // Works both ways: a listed company that never trades fails just as a traded one missing from
  // the list does.
  EXPECT_EQ(listed, traded);
}

// At the default size the market average has enough companies every day.
TEST(GenMarketDefaults, MoreThanThreeHundredCompaniesPassEachDay) {
  TTempDir dir;
  // No --companies here, so the generator's own default number is tested.
  const TRun run = RunGenerator("--years 1 --out '" + dir.File("market") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> names = FileNames(dir.File("market"));
  // The sort puts the earliest day first, so this also pins the default start and extension.
  ASSERT_EQ(names.front(), "19970102.TXT");
  ASSERT_GE(names.size(), 250u);
  for (const std::string& name : names) {
    if (name == "NAMES.TXT") continue;
    // Starts again for each file, since every single day must have enough companies and not just
    // the average one.
    int passing = 0;
    for (const std::string& text : Lines(dir.Read("market/" + name))) {
      TLine line;
      ASSERT_TRUE(ParseLine(text, line)) << name << ": " << text;
      if (Rejection(line) == TReject::kNone) ++passing;
    }
    EXPECT_GT(passing, 300) << name;
  }
}

TEST(GenMarketOptions, BadValuesAreRefused) {
  TTempDir dir;
  const std::string out = " --out '" + dir.File("market") + "'";
  for (const char* options : {"--companies 0", "--companies x", "--years 0", "--start 19970230",
                              "--start 1997010", "--years 40", "--start 20280103 --years 2",
                              "--ext TOOL", "--ext T.X", "--ext ''", "--frobnicate 1"}) {
    // The valid --out is added to each case, so a refusal cannot come from a missing output
    // directory.
    const TRun run = RunGenerator(options + out);
    EXPECT_NE(run.exitCode, 0) << options;
    EXPECT_FALSE(run.output.empty()) << options << " gave no message";
  }
  // Checked once after all the runs, so a directory left by any of them is noticed.
  EXPECT_FALSE(dir.Exists("market")) << "a refused run wrote files";
}

}  // namespace
