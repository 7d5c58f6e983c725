#include "dialogs/setup_rules.h"

#include <filesystem>
#include <system_error>

#include "platform/dir_services.h"
#include "platform/text_util.h"
#include "store/data_dir.h"
#include "store/globals.h"
#include "store/settings.h"

std::string DirectoryNotFoundText(const std::string& dir) {
  return dir + "\nThis directory cannot be opened: it does not exist, or you may not enter it.";
}

std::string FilesNotFoundText(const std::string& dir, const std::string& ext) {
  return dir + "/*." + ext + "\nThis directory holds no day files with the extension \"" + ext +
         "\" (named yyyymmdd." + ext + ").";
}

void FillSetupDefaults(TGlobals& g, const std::string& currentDir) {
  if (g.DataDir.empty()) g.DataDir = Cut(currentDir, TGlobals::kDataDirMax);
  if (g.DataExt.empty()) g.DataExt = "txt";
}

TSetupOutcome ApplySetup(TGlobals& g, std::string_view dirText, std::string_view extText,
                         std::string_view namesText) {
  TSetupOutcome outcome;
  outcome.Dir = Cut(dirText, TGlobals::kDataDirMax);
  const std::string ext = Cut(extText, TGlobals::kDataExtMax);

  g.LastIOResult = TCurrentDirGuard(outcome.Dir).Result();
  if (g.LastIOResult != kDirOk) return outcome;

  g.DataExt = ext;
  g.DataDir = outcome.Dir;
  g.NamesFile = Cut(namesText, TGlobals::kNamesFileMax);
  ScanDataDir(g);
  g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
  outcome.SettingsWritten = WriteSettings(g);
  outcome.Accepted = true;
  return outcome;
}

namespace {

// Whether a day file dated within the chart period lies in DataDir.
bool PeriodHasDayFile(const TGlobals& g) {
  const std::string cameFrom = CurrentDir();
  if (ChangeDir(g.DataDir) != kDirOk) return false;
  bool found = false;
  for (const int32_t date : DayFileDates(FindByExtension(g.DataExt)))
    if (date >= g.PeriodFrom && date <= g.PeriodTo) found = true;
  ChangeDir(cameFrom);
  return found;
}

}  // namespace

TDataWarning DataWarning(const TGlobals& g) {
  const std::string dir = g.DataDir.empty() ? CurrentDir() : g.DataDir;
  if (g.NewestDate == 0) return {kFilesNotFoundCaption, FilesNotFoundText(dir, g.DataExt)};
  if (!PeriodHasDayFile(g))
    return {"No Trading Day", dir + "\nThe chart period " + std::to_string(g.PeriodFrom) + " to " +
                                  std::to_string(g.PeriodTo) +
                                  " holds no day with a day file in this directory."};
  return {};
}

TDataWarning SettingsNotWritten(const TGlobals& g) {
  return {"Settings Not Saved", PathIn(g.StartDir, kSettingsFileName) +
                                    "\nThe settings could not be written to this file. They stay "
                                    "in force while the program runs."};
}

std::string NamesListIn(const std::string& dir) {
  const std::string name = TDirIndex(dir.empty() ? "." : dir).Resolve("NAMES.TXT");
  std::error_code error;
  const bool found =
      std::filesystem::is_regular_file(AbsolutePath(PathIn(dir.empty() ? "." : dir, name)), error);
  return found ? name : std::string();
}
