// The text of one day file as the importer writes it: one line per company,
// CODE,yyyymmdd,open,high,low,close,volume CR LF, in byte order of the codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_rules.h"

// Appends one line.
void AppendDayLine(std::string& out, std::string_view code, const TQuote& quote);

// The code of a day-file line: its text before the first comma.
std::string_view LineCode(std::string_view line);

// A day file's text with the imported lines (each ended by CR LF, in code
// order) put in: a line of the old text whose code is among the imported
// ones is replaced, every other line is kept. The old text is read as the
// program reads day files (CR, CR LF or LF ends a line, Ctrl-Z ends the
// text); empty lines are dropped. All lines end with CR LF and are in code
// order; old lines of one code keep their order.
std::string MergeDayText(std::string_view oldText, std::string_view importedLines);
