// The data directory: the scan for the oldest and newest day-file dates, and
// the one place where day-file names are formed and day files opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TGlobals;
class TDirIndex;
class TTextFile;

// The names a day file of this date may carry, in the order they are tried:
// the long name (yyyymmdd.ext), the short name (date mod 1000000 without
// leading zeros), and, for a short name of fewer than six digits (the years
// 2000 to 2009), the six-digit name with its leading zeros (050103.ext).
std::vector<std::string> DayFileNames(int32_t date, const std::string& extension);

// The date a day-file stem stands for, or 0 when the name is no day file.
// Stems longer than six characters are the date itself; shorter ones are
// yymmdd of the years 1930-1999, and six-digit stems below 300101 are read
// as the years 2000-2029. Only 300100 < value < 20300100 is accepted.
int32_t DayFileDate(const std::string& stem);

// The dates of the day files among names (file names with their
// extension, as FindByExtension gives them), in their order; names that are
// no day file are passed over.
std::vector<int32_t> DayFileDates(const std::vector<std::string>& names);

// Recomputes OldestDate and NewestDate from the day files in DataDir; the
// current directory is not changed. Returns the directory's failure code
// when it cannot be entered, else the search's end (kNoMoreFiles).
int16_t ScanDataDir(TGlobals& globals);

// Opens the day file of date in the current directory, trying its names in
// order, each matched without regard to case. fileName is the name last
// tried; result 0 when a file was opened, else the last open's failure code.
// With an index the directory is not listed again for each file.
void OpenDayFile(int32_t date, const std::string& extension, TTextFile& file, std::string& fileName,
                 int16_t& result, const TDirIndex* index = nullptr);
// The same in dir, whose listing index is, without the current directory.
void OpenDayFileIn(const std::string& dir, const TDirIndex& index, int32_t date,
                   const std::string& extension, TTextFile& file, std::string& fileName,
                   int16_t& result);
