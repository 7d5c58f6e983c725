// What the data files setup dialog does: the defaults it fills in when it
// opens, and the steps of its OK.
#pragma once

#include <string>
#include <string_view>

struct TGlobals;

inline constexpr const char* kDirectoryNotFoundCaption = "Directory Not Found";
// A typed directory is taken to this many characters (one fewer than
// DataDir holds), a typed extension to TGlobals::kDataExtMax.
inline constexpr std::size_t kTypedDirMax = 49;

// When DataDir is empty it becomes currentDir (cut to 50 characters), when
// DataExt is empty "txt". The globals keep these even if the dialog is then
// cancelled.
void FillSetupDefaults(TGlobals& globals, const std::string& currentDir);

struct TSetupOutcome {
  // The directory could be entered and everything was stored; otherwise the
  // dialog stays open and shows Dir in a "Directory Not Found" box.
  bool Accepted = false;
  std::string Dir;  // the typed directory as tested
};

// The OK steps, in order: NamesFile is emptied (also when the check fails);
// the directory is tested by changing into it and back (LastIOResult gets the
// result; an empty directory is the current one and passes); then DataExt
// and DataDir are stored, the directory is scanned again, the period becomes
// the whole database and the settings file is written.
TSetupOutcome ApplySetup(TGlobals& globals, std::string_view dirText, std::string_view extText);
