// What the data files setup dialog does: the defaults it fills in when it
// opens, and the steps of its OK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TGlobals;

inline constexpr const char* kDirectoryNotFoundCaption = "Directory Not Found";
inline constexpr const char* kFilesNotFoundCaption = "Files Not Found";

// The texts of those boxes: the path first, as it always was, then a
// sentence on a line of its own.
std::string DirectoryNotFoundText(const std::string& dir);
// dir + "/*." + ext, then the sentence.
std::string FilesNotFoundText(const std::string& dir, const std::string& ext);

// When DataDir is empty it becomes currentDir, when DataExt is empty "txt".
// The globals keep these even if the dialog is then cancelled.
void FillSetupDefaults(TGlobals& globals, const std::string& currentDir);

// A message for the user: a caption and the text of a box.
struct TDataWarning {
  std::string Caption;
  std::string Text;  // the path first, on a line of its own
};

struct TSetupOutcome {
  // The directory could be entered and everything was stored; otherwise the
  // dialog stays open and shows Refusal when it has a text, else Dir in a
  // "Directory Not Found" box.
  bool Accepted = false;
  std::string Dir;        // the typed directory as tested
  int16_t DirResult = 0;  // of that test: 0 when it could be entered
  bool SettingsWritten = false;
  TDataWarning Refusal;
};

// The OK steps, in order: a name the settings file could not keep (a line
// end or a Ctrl-Z in it) is refused with a "Name Not Allowed" box; the
// directory is tested, whole, as a change into it would test it
// (DirResult gets the result; an empty directory is the current one and
// passes); then DataExt (its first three characters),
// DataDir and NamesFile (empty: no names list) are stored, the directory is
// scanned again, the period becomes the whole database and the settings
// file is written. A refused directory changes nothing.
TSetupOutcome ApplySetup(TGlobals& globals, std::string_view dirText, std::string_view extText,
                         std::string_view namesText);

// The names list a data directory holds: a regular file "NAMES.TXT" in any
// case, by the name the directory gives it; empty when it holds none. A
// relative dir is taken from the current directory.
std::string NamesListIn(const std::string& dir);

// A message for the user about the data just set: the data directory holds
// no day file with the extension, or the chart period holds no day that has
// a day file. Empty Text when there is nothing to say.
TDataWarning DataWarning(const TGlobals& globals);

// The message for a settings file that could not be written, or that is
// kept as it is on purpose (SettingsUnread, FolderInUse).
TDataWarning SettingsNotWritten(const TGlobals& globals);
