#include "company/code_list.h"

#include "company/names_list.h"
#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

constexpr int kMaxLines = 7000;
constexpr int kMaxPassedLines = 1 << 20;
constexpr int kFieldReads = 10;
constexpr std::size_t kDateTextMax = 10;
constexpr std::size_t kEntryMax = 70;
const std::string kNameGap(10, ' ');

bool IsControl(char c) {
  auto code = static_cast<unsigned char>(c);
  return code < 32 || code > 127;
}

bool HasWeekdayName(int32_t date) {
  std::string month, weekday;
  DateNames(date, month, weekday);
  return !weekday.empty();
}

}  // namespace

std::vector<std::string> ReadCodeList(TTextFile& file, int32_t dateFloor, const TGlobals& globals,
                                      const TCollection<TCodeItem>& names) {
  std::vector<std::string> entries;
  int lineCount = 0;
  while (!file.Eof() && file.Result() == 0 && lineCount < kMaxLines && globals.NewestDate != 0) {
    char c = 0;
    // The lines passed over here are not counted; they are bounded all the same.
    for (int passed = 0; IsControl(c) && !file.Eof() && passed < kMaxPassedLines; ++passed) {
      c = file.ReadChar();
      if (IsControl(c)) {
        file.ReadChar();
        file.SkipLine();
      }
    }
    // At the end of the text (or past the bound) no line is left to list.
    if (IsControl(c)) break;

    bool accepted = true;
    std::string code(1, c);
    char last = 0;
    for (int read = 0; read < kFieldReads && last != ','; ++read) {
      last = file.ReadChar();
      if (last != ',') code.push_back(last);
    }
    if (last != ',') accepted = false;

    std::string dateText;
    last = 0;
    for (int read = 0; read < kFieldReads && last != ','; ++read) {
      last = file.ReadChar();
      if (last >= '0' && last <= '9' && dateText.size() < kDateTextMax) dateText.push_back(last);
    }
    if (last != ',') accepted = false;
    int32_t lineDate = 0;
    if (!ParseInt32(dateText, lineDate) || lineDate < dateFloor) accepted = false;

    file.ReadChar();
    file.SkipLine();
    // A read that failed part-way ends the list; the line it cut is not listed.
    if (file.Result() != 0) break;

    if (accepted) {
      if (globals.NamesFile.empty()) {
        entries.push_back(code);
      } else {
        entries.push_back(Cut(code + kNameGap + FindCompanyName(names, code), kEntryMax));
      }
    }
    ++lineCount;
  }
  return entries;
}

TCodeListResult BuildCodeList(TGlobals& globals, const TCollection<TCodeItem>& names) {
  TCodeListResult result;
  if (globals.PeriodFrom == 0) globals.PeriodFrom = globals.OldestDate;

  // Day files from another directory would give a wrong list: none is better.
  std::string dir;
  if (ResolveDir(globals.DataDir, dir) != kDirOk) return result;
  const TDirIndex index(dir);

  TTextFile file;
  int32_t d = globals.PeriodTo;
  while (d >= globals.PeriodFrom) {
    int16_t opened = 0;
    OpenDayFileIn(dir, index, d, globals.DataExt, file, result.FileName, opened);
    if (opened == 0) {
      result.Found = true;
      result.LongNames = result.FileName == DayFileNames(d, globals.DataExt).front();
      break;
    }
    // Stops at the period's start too: below year 0 no number is a date.
    do {
      --d;
    } while (d >= globals.PeriodFrom && !HasWeekdayName(d));
  }

  if (result.Found) {
    const int32_t floor = result.LongNames ? d % 1000000 : globals.PeriodFrom % 1000000;
    result.Entries = ReadCodeList(file, floor, globals, names);
    file.Close();
  }
  return result;
}
