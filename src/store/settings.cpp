#include "store/settings.h"

#include <cstdio>
#include <string>

#include "platform/dir_services.h"
#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "store/data_dir.h"
#include "store/globals.h"

void ReadSettings(TGlobals& g) {
  g.ResetSettings();
  TTextFile file;
  if (OpenNoCase(file, kSettingsFileName) == 0) {
    int32_t* numbers[] = {&g.PeriodFrom, &g.PeriodTo, &g.NewestDate, &g.OldestDate};
    for (int32_t* number : numbers) {
      *number = file.ReadNumber();
      file.SkipLine();
    }
    std::string* texts[] = {&g.DataExt, &g.DataDir, &g.NamesFile};
    const std::size_t maxima[] = {TGlobals::kDataExtMax, TGlobals::kDataDirMax,
                                  TGlobals::kNamesFileMax};
    for (int i = 0; i < 3; ++i) {
      *texts[i] = file.ReadText(maxima[i]);
      file.SkipLine();
    }
    g.LastIOResult = file.Result();
    file.Close();
  }
  ScanDataDir(g);
  if (g.PeriodFrom == 0) g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
}

bool WriteSettings(TGlobals& g) {
  // Never into another directory than the start-up one.
  if (ChangeDir(g.StartDir) != kDirOk) return false;
  std::string text;
  for (int32_t number : {g.PeriodFrom, g.PeriodTo, g.NewestDate, g.OldestDate})
    text += std::to_string(number) + "\r\n";
  text += g.DataExt + "\r\n" + g.DataDir + "\r\n" + g.NamesFile + "\r\nEnd\r\n";
  return WriteFileAtomically(kSettingsFileName, text);
}
