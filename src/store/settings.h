// The settings file "qv.dat": eight CR LF lines in the start-up directory.
#pragma once

struct TGlobals;

constexpr const char* kSettingsFileName = "qv.dat";

// Resets the settings, reads "qv.dat" from the current directory, scans the
// data directory and sets the default period.
void ReadSettings(TGlobals& globals);

// Makes StartDir current and writes "qv.dat" there. The file is written to a
// temporary file and renamed over the old one, so a failed write never
// leaves a truncated or missing settings file. Returns false when the file
// could not be written; the caller decides whether to say so.
bool WriteSettings(TGlobals& globals);
