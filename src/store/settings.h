// The settings file "qv.dat": eight CR LF lines in the start-up directory.
#pragma once

#include <string>
#include <string_view>

struct TGlobals;
class TTextFile;

constexpr const char* kSettingsFileName = "qv.dat";

// Resets the settings, reads "qv.dat" from the current directory, scans the
// data directory and sets the default period. A file that is not a regular
// one counts as missing. SettingsUnread is set when a regular qv.dat is
// there but could not be opened or read to its end.
void ReadSettings(TGlobals& globals);
// The seven values from an open settings file, each from its own line: a
// blank line or one that does not hold its value gives that value its reset
// value and writes the trace line "qv.dat: line N unreadable, <name> reset";
// the lines after it are read as usual. A failed read ends the reading (the
// line it failed in is reset and traced so too); false then.
bool ReadSettingsFrom(TTextFile& file, TGlobals& globals);

// Makes StartDir current and writes "qv.dat" there. The file is written to a
// temporary file and renamed over the old one, so a failed write never
// leaves a truncated or missing settings file. Returns false when the file
// could not be written, and without writing when it is to be kept
// (SettingsUnread, FolderInUse) or StartDir is empty; the caller decides
// whether to say so.
bool WriteSettings(TGlobals& globals);
// A text the settings file can keep on its line and read back the same: no
// line end, no Ctrl-Z (the end of the text) and no zero byte.
bool FitsSettingsLine(std::string_view text);
// The bytes WriteSettings writes.
std::string SettingsText(const TGlobals& globals);
