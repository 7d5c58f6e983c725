// The settings file "qv.dat": eight CR LF lines in the start-up directory.
#pragma once

#include <string>

struct TGlobals;
class TTextFile;

constexpr const char* kSettingsFileName = "qv.dat";

// Resets the settings, reads "qv.dat" from the current directory, scans the
// data directory and sets the default period. A file that is not a regular
// one counts as missing.
void ReadSettings(TGlobals& globals);
// The seven values from an open settings file, line by line: a line that
// does not hold its value gives that value its reset value, writes the
// trace line "qv.dat: line N unreadable, <name> reset", and the lines
// after it are read as usual.
void ReadSettingsFrom(TTextFile& file, TGlobals& globals);

// Makes StartDir current and writes "qv.dat" there. The file is written to a
// temporary file and renamed over the old one, so a failed write never
// leaves a truncated or missing settings file. Returns false when the file
// could not be written; the caller decides whether to say so.
bool WriteSettings(TGlobals& globals);
// The bytes WriteSettings writes.
std::string SettingsText(const TGlobals& globals);
