#include "dialogs/setup_rules.h"

#include "platform/dir_services.h"
#include "platform/text_util.h"
#include "store/data_dir.h"
#include "store/globals.h"
#include "store/settings.h"

void FillSetupDefaults(TGlobals& g, const std::string& currentDir) {
  if (g.DataDir.empty()) g.DataDir = Cut(currentDir, TGlobals::kDataDirMax);
  if (g.DataExt.empty()) g.DataExt = "txt";
}

TSetupOutcome ApplySetup(TGlobals& g, std::string_view dirText, std::string_view extText) {
  g.NamesFile.clear();
  TSetupOutcome outcome;
  outcome.Dir = Cut(dirText, kTypedDirMax);
  const std::string ext = Cut(extText, TGlobals::kDataExtMax);

  g.LastIOResult = TCurrentDirGuard(outcome.Dir).Result();
  if (g.LastIOResult != kDirOk) return outcome;

  g.DataExt = ext;
  g.DataDir = outcome.Dir;
  ScanDataDir(g);
  g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
  WriteSettings(g);
  outcome.Accepted = true;
  return outcome;
}
