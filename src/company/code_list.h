// The entries of the company selection list, built from the newest day file
// of the chart period.
//
// The file is sought from PeriodTo back to PeriodFrom, by each of its names
// in turn; only impossible date numbers are passed over, so Saturdays and
// Sundays are tried too. Each accepted line gives one entry: its code, or,
// when a names list is set, the code, ten blanks and the company's name.
//
// A line is accepted when it starts with a printable character, has a code
// of 1 to 10 characters ended by ',', a date field of at most 10 characters
// ended by ',' whose digits form a number, and that number is not below the
// date floor: the file's own yymmdd when it was found by its long name, else
// PeriodFrom's yymmdd. A line that starts with a control character is passed
// over together with the line after it, so the line after an empty line is
// never listed. At most 7000 lines are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/collection.h"
#include "store/code_item.h"

struct TGlobals;
class TTextFile;

struct TCodeListResult {
  bool Found = false;                // a day file of the period was opened
  std::string FileName;              // the name it was opened by
  bool LongNames = false;            // that name was the file's long name
  std::vector<std::string> Entries;  // in file order
};

// Replaces a PeriodFrom of 0 by OldestDate, then finds and reads the newest
// day file of the period in DataDir, naming each code's company from names.
// The current directory is not changed. When DataDir cannot be entered no
// file is read.
TCodeListResult BuildCodeList(TGlobals& settings, const TCollection<TCodeItem>& names);

// Reads the entries from an open day file with the given date floor.
std::vector<std::string> ReadCodeList(TTextFile& file, int32_t dateFloor, const TGlobals& settings,
                                      const TCollection<TCodeItem>& names);
