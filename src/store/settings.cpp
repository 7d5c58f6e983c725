#include "store/settings.h"

#include <sys/stat.h>

#include <string>

#include "platform/dir_services.h"
#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "platform/trace.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

// A number line longer than this holds no number of ours.
constexpr std::size_t kNumberLineMax = 4096;

// The number of a line: blanks around it, anything after a blank ignored.
bool ParseNumberLine(std::string_view line, int32_t& value) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  while (begin < line.size() && blank(line[begin])) ++begin;
  std::size_t end = begin;
  while (end < line.size() && !blank(line[end])) ++end;
  return end > begin && ParseInt32(line.substr(begin, end - begin), value);
}

// A regular file of that name is there (whether or not it can be read).
bool RegularFileExists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A period bound as the program stores one: 0 (none), the "no day file"
// date, or a date number (the period dialog's weekend step may leave a day
// past the month's end, up to 32). Anything else would be walked number by
// number.
bool IsPeriodBound(int32_t value) {
  if (value == 0 || value == TGlobals::kNoOldestDate) return true;
  const int32_t month = value % 10000 / 100;
  const int32_t day = value % 100;
  return value >= kFirstDateNumber && month >= 1 && month <= 12 && day >= 1 && day <= 32;
}

}  // namespace

bool ReadSettingsFrom(TTextFile& file, TGlobals& g) {
  // Each value from its own line: a blank or bad line costs that value
  // alone (its reset value), and the trace says which line it was. Lines
  // missing at the end of the file keep their reset values quietly; a
  // failed read ends the reading, and the line it failed in is reset too.
  struct TSetting {
    const char* Name;
    int32_t* Number;  // or
    std::string* Text;
    std::size_t Max;
  };
  const TSetting settings[] = {
      {"PeriodFrom", &g.PeriodFrom, nullptr, kNumberLineMax},
      {"PeriodTo", &g.PeriodTo, nullptr, kNumberLineMax},
      {"NewestDate", &g.NewestDate, nullptr, kNumberLineMax},
      {"OldestDate", &g.OldestDate, nullptr, kNumberLineMax},
      {"DataExt", nullptr, &g.DataExt, TGlobals::kDataExtMax},
      {"DataDir", nullptr, &g.DataDir, TGlobals::kDataDirMax},
      {"NamesFile", nullptr, &g.NamesFile, TGlobals::kNamesFileMax},
  };
  int line = 0;
  for (const TSetting& setting : settings) {
    ++line;
    if (file.Eof() && !file.ReadFailed()) break;
    const std::string text = file.ReadText(setting.Max);
    file.SkipLine();
    const bool failed = file.ReadFailed();
    bool good = !failed;
    if (setting.Number) {
      good = good && ParseNumberLine(text, *setting.Number);
      // A period bound that is no date would be walked number by number.
      const bool bound = setting.Number == &g.PeriodFrom || setting.Number == &g.PeriodTo;
      if (good && bound && !IsPeriodBound(*setting.Number)) good = false;
      if (!good) *setting.Number = setting.Number == &g.OldestDate ? TGlobals::kNoOldestDate : 0;
    } else {
      *setting.Text = good ? text : std::string();
    }
    if (!good) {
      Trace(std::string(kSettingsFileName) + ": line " + std::to_string(line) + " unreadable, " +
            setting.Name + " reset");
    }
    if (failed) break;
  }
  return !file.ReadFailed();
}

void ReadSettings(TGlobals& g) {
  g.ResetSettings();
  TTextFile file;
  if (OpenNoCase(file, kSettingsFileName) == 0) {
    g.SettingsUnread = !ReadSettingsFrom(file, g);
    file.Close();
  } else {
    // One that is there but cannot be read may hold settings we do not know.
    g.SettingsUnread = RegularFileExists(TDirIndex().Resolve(kSettingsFileName));
  }
  ScanDataDir(g);
  if (g.PeriodFrom == 0) g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
}

bool WriteSettings(TGlobals& g) {
  if (g.SettingsUnread || g.FolderInUse) return false;
  // Never into another directory than the start-up one (an empty StartDir
  // would change nothing and write into whatever directory is current).
  if (g.StartDir.empty() || ChangeDir(g.StartDir) != kDirOk) return false;
  return WriteFileAtomically(kSettingsFileName, SettingsText(g));
}

std::string SettingsText(const TGlobals& g) {
  std::string text;
  for (int32_t number : {g.PeriodFrom, g.PeriodTo, g.NewestDate, g.OldestDate})
    text += std::to_string(number) + "\r\n";
  text += g.DataExt + "\r\n" + g.DataDir + "\r\n" + g.NamesFile + "\r\nEnd\r\n";
  return text;
}

bool FitsSettingsLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\x1A\0", 4)) == std::string_view::npos;
}
