#include "store/settings.h"

#include <cstdio>
#include <string>

#include "platform/dir_services.h"
#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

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

void ReadSettingsFrom(TTextFile& file, TGlobals& g) {
  // Line by line: a line that does not hold its value costs that value
  // alone (its reset value), and the trace says which line it was.
  int line = 1;
  auto badLine = [&](const char* name, int16_t code) {
    Trace(std::string(kSettingsFileName) + ": line " + std::to_string(line) + " unreadable, " +
          name + " reset");
    if (g.LastIOResult == 0) g.LastIOResult = code;
  };
  struct TNumberSetting {
    const char* Name;
    int32_t* Value;
  };
  const TNumberSetting numbers[] = {{"PeriodFrom", &g.PeriodFrom},
                                    {"PeriodTo", &g.PeriodTo},
                                    {"NewestDate", &g.NewestDate},
                                    {"OldestDate", &g.OldestDate}};
  for (const TNumberSetting& number : numbers) {
    *number.Value = file.ReadNumber(&line);
    const bool bound = number.Value == &g.PeriodFrom || number.Value == &g.PeriodTo;
    if (file.Result() != 0) {
      *number.Value = number.Value == &g.OldestDate ? TGlobals::kNoOldestDate : 0;
      badLine(number.Name, file.Result());
    } else if (bound && !IsPeriodBound(*number.Value)) {
      *number.Value = 0;
      badLine(number.Name, TTextFile::kBadNumber);
    }
    file.SkipLine();
    ++line;
  }
  struct TTextSetting {
    const char* Name;
    std::string* Value;
    std::size_t Max;
  };
  const TTextSetting texts[] = {{"DataExt", &g.DataExt, TGlobals::kDataExtMax},
                                {"DataDir", &g.DataDir, TGlobals::kDataDirMax},
                                {"NamesFile", &g.NamesFile, TGlobals::kNamesFileMax}};
  for (const TTextSetting& text : texts) {
    *text.Value = file.ReadText(text.Max);
    if (file.Result() != 0) {
      text.Value->clear();
      badLine(text.Name, file.Result());
    }
    file.SkipLine();
    ++line;
  }
}

void ReadSettings(TGlobals& g) {
  g.ResetSettings();
  TTextFile file;
  if (OpenNoCase(file, kSettingsFileName) == 0) {
    ReadSettingsFrom(file, g);
    file.Close();
  }
  ScanDataDir(g);
  if (g.PeriodFrom == 0) g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
}

bool WriteSettings(TGlobals& g) {
  // Never into another directory than the start-up one.
  if (ChangeDir(g.StartDir) != kDirOk) return false;
  return WriteFileAtomically(kSettingsFileName, SettingsText(g));
}

std::string SettingsText(const TGlobals& g) {
  std::string text;
  for (int32_t number : {g.PeriodFrom, g.PeriodTo, g.NewestDate, g.OldestDate})
    text += std::to_string(number) + "\r\n";
  text += g.DataExt + "\r\n" + g.DataDir + "\r\n" + g.NamesFile + "\r\nEnd\r\n";
  return text;
}
