/*
 * Turns dates into day-file names and names back into dates. Both open functions hand
 * OpenDayFileWith a way to open one name, and it tries the candidates from DayFileNames in turn.
 * ScanDataDir goes the other way, passing a directory's names through DayFileDates and DayFileDate
 * to find the bounds it leaves in TGlobals.
 */
#include "store/data_dir.h"

#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/globals.h"

namespace {

// The search's result once it has found no further entry.
constexpr int16_t kNoMoreFiles = 18;

bool IsSixDigits(const std::string& stem) {
  if (stem.size() != 6) return false;
  for (char c : stem)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// 20050103 gives 20050103, 50103 and 050103 as stems; 19970102 gives only 19970102 and 970102,
// whose short form already has six digits.
std::vector<std::string> DayFileNames(int32_t date, const std::string& extension) {
  std::vector<std::string> names;
  names.push_back(std::to_string(date) + "." + extension);
  int32_t shortValue = date % 1000000;
  names.push_back(std::to_string(shortValue) + "." + extension);
  if (shortValue >= 0 && shortValue < 100000) {
    std::string padded = std::to_string(shortValue);
    padded.insert(0, 6 - padded.size(), '0');
    names.push_back(padded + "." + extension);
  }
  return names;
}

int32_t DayFileDate(const std::string& stem) {
  int32_t value = 0;
  if (!ParseInt32(stem, value)) value = 0;
  // The digit count decides as well as the value: "050103" becomes 20050103, while "50103" falls
  // through to the range test below and gives 0.
  if (IsSixDigits(stem) && value <= 300100) {
    int32_t date = 20000000 + value;
    // Values 300000 to 300100 get this far but make 20300000 or more, so they give 0.
    return (date > 19300000 && date < 20300000) ? date : 0;
  }
  if (!(value > 300100 && value < 20300100)) return 0;
  // "970102" becomes 19970102.
  return stem.size() > 6 ? value : 19000000 + value;
}

std::vector<int32_t> DayFileDates(const std::vector<std::string>& names) {
  std::vector<int32_t> dates;
  dates.reserve(names.size());
  for (const std::string& name : names) {
    const std::size_t point = name.rfind('.');
    const int32_t date = DayFileDate(point == std::string::npos ? name : name.substr(0, point));
    if (date != 0) dates.push_back(date);
  }
  return dates;
}

int16_t ScanDataDir(TGlobals& globals) {
  // Starting from the two extremes lets the first date found set both bounds. They also stay so
  // when the directory cannot be entered or holds no day file.
  globals.OldestDate = TGlobals::kNoOldestDate;
  globals.NewestDate = 0;
  std::string dir;
  const int16_t entered = ResolveDir(globals.DataDir, dir);
  if (entered != kDirOk) return entered;
  for (const int32_t date : DayFileDates(FindByExtensionIn(dir, globals.DataExt))) {
    if (date > globals.NewestDate) globals.NewestDate = date;
    if (date < globals.OldestDate) globals.OldestDate = date;
  }
  return kNoMoreFiles;
}

namespace {

// The first name that opens ends the search, so the order of DayFileNames decides which file wins
// when several exist.
template <class TOpen>
void OpenDayFileWith(int32_t date, const std::string& extension, std::string& fileName,
                     int16_t& result, TOpen open) {
  const std::vector<std::string> names = DayFileNames(date, extension);
  result = TTextFile::kFileNotFound;
  for (const std::string& name : names) {
    result = open(name);
    if (result == 0) {
      fileName = name;
      return;
    }
  }
  // The documented last name tried is the short one.
  fileName = names[1];
}

}  // namespace

void OpenDayFile(int32_t date, const std::string& extension, TTextFile& file, std::string& fileName,
                 int16_t& result, const TDirIndex* index) {
  OpenDayFileWith(date, extension, fileName, result,
                  [&](const std::string& name) { return OpenNoCase(file, name, index); });
}

void OpenDayFileIn(const std::string& dir, const TDirIndex& index, int32_t date,
                   const std::string& extension, TTextFile& file, std::string& fileName,
                   int16_t& result) {
  OpenDayFileWith(date, extension, fileName, result,
                  [&](const std::string& name) { return OpenNoCaseIn(file, dir, name, index); });
}
