/*
 * Carries out the OK of the data files setup and words the boxes around it. ApplySetup works in
 * two halves: checks that write only to the outcome, then the storing, scanning and saving that
 * change the globals. DataWarning and SettingsNotWritten only read the globals and turn their
 * state into a caption and a text. An empty Text means that there is nothing to show.
 */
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

namespace {

// The name as the box can show it: its control characters as escapes.
std::string Visible(std::string_view name) {
  // A raw line break would split the box's first line, which is meant to hold the whole name.
  // Characters other than these four are copied byte for byte, so names in a multi-byte encoding
  // stay whole.
  std::string shown;
  for (char c : name) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\r')
      shown += "\\r";
    else if (c == '\x1A')
      shown += "^Z";
    else if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  }
  return shown;
}

std::string NameNotAllowedText(std::string_view name) {
  return Visible(name) +
         "\nThis name holds a line break or a Ctrl-Z, which the settings file cannot keep. "
         "Rename the directory or file, or choose another.";
}

}  // namespace

void FillSetupDefaults(TGlobals& g, const std::string& currentDir) {
  if (g.DataDir.empty()) g.DataDir = Cut(currentDir, TGlobals::kDataDirMax);
  if (g.DataExt.empty()) g.DataExt = "txt";
}

TSetupOutcome ApplySetup(TGlobals& g, std::string_view dirText, std::string_view extText,
                         std::string_view namesText) {
  TSetupOutcome outcome;
  // Cut before the tests, so that the directory tested is exactly the one stored.
  outcome.Dir = Cut(dirText, TGlobals::kDataDirMax);
  const std::string ext = Cut(extText, TGlobals::kDataExtMax);
  // qv.dat keeps each name on a line: one with a line end or a Ctrl-Z in it
  // would read back cut there, and the cut name be written back.
  for (std::string_view name : {std::string_view(outcome.Dir), std::string_view(ext), namesText})
    if (!FitsSettingsLine(name)) {
      outcome.Refusal = {"Name Not Allowed", NameNotAllowedText(name)};
      return outcome;
    }

  std::string entered;
  outcome.DirResult = ResolveDir(outcome.Dir, entered);
  // Up to here only the outcome has been written, so both early returns leave the globals as they
  // were.
  if (outcome.DirResult != kDirOk) return outcome;

  g.DataExt = ext;
  g.DataDir = outcome.Dir;
  g.NamesFile = Cut(namesText, TGlobals::kNamesFileMax);
  // Has to follow the storing of DataDir and DataExt, which say what to scan, and precede the
  // period, which copies the bounds of the scan.
  ScanDataDir(g);
  g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
  // A failed write does not undo the setup: Accepted is set all the same, and the caller learns of
  // the failure from SettingsWritten.
  outcome.SettingsWritten = WriteSettings(g);
  outcome.Accepted = true;
  return outcome;
}

namespace {

// Whether a day file dated within the chart period lies in DataDir.
bool PeriodHasDayFile(const TGlobals& g) {
  std::string dir;
  if (ResolveDir(g.DataDir, dir) != kDirOk) return false;
  bool found = false;
  // Both ends of the period count. With From after To, which CheckPeriod allows, no date can
  // match: from 19970110 to 19970102 gives false even in a full directory.
  for (const int32_t date : DayFileDates(FindByExtensionIn(dir, g.DataExt)))
    if (date >= g.PeriodFrom && date <= g.PeriodTo) found = true;
  return found;
}

}  // namespace

TDataWarning DataWarning(const TGlobals& g) {
  const std::string dir = g.DataDir.empty() ? CurrentDir() : g.DataDir;
  // Comes before the period test, since without any day file that one would fail too and blame the
  // period instead of the directory or extension.
  if (g.NewestDate == 0) return {kFilesNotFoundCaption, FilesNotFoundText(dir, g.DataExt)};
  if (!PeriodHasDayFile(g))
    return {"No Trading Day", dir + "\nThe chart period " + std::to_string(g.PeriodFrom) + " to " +
                                  std::to_string(g.PeriodTo) +
                                  " holds no day with a day file in this directory."};
  return {};
}

TDataWarning SettingsNotWritten(const TGlobals& g) {
  const std::string path = PathIn(g.StartDir, kSettingsFileName);
  // Tested before SettingsUnread, so when both are set the box names the other running copy as the
  // reason.
  if (g.FolderInUse)
    return {"Settings Not Saved",
            path +
                "\nAnother copy of Quorvel works in this folder. This copy leaves the settings "
                "file and the cache Averages.QV as they are; its settings stay in force while "
                "it runs."};
  if (g.SettingsUnread)
    return {"Settings Not Saved",
            path +
                "\nThis file could not be read whole at start, so it is left as it is. The "
                "settings stay in force while the program runs."};
  return {"Settings Not Saved", path +
                                    "\nThe settings could not be written to this file. They stay "
                                    "in force while the program runs."};
}

std::string NamesListIn(const std::string& dir) {
  const std::string name = TDirIndex(dir.empty() ? "." : dir).Resolve("NAMES.TXT");
  std::error_code error;
  // With the error argument a missing or unreadable path gives false instead of an exception, and
  // a directory called NAMES.TXT is turned down as well.
  const bool found =
      std::filesystem::is_regular_file(AbsolutePath(PathIn(dir.empty() ? "." : dir, name)), error);
  return found ? name : std::string();
}
