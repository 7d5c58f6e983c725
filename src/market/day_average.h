// The market figure of one day: AverageDay reads every line of an open day
// file, keeps the companies whose values pass the filters, and stores the
// mean open-to-close change (R2, per cent) and the mean volume (R3) of the
// companies kept into the day's point when more than 300 were kept.
//
// Line scanning (fields as in the day-file layout): fields 1 to 6 end only at
// a comma, so a line end inside them is read like any other character;
// field 7 ends at CR (with one LF after it), at a bare LF, or at the end of
// the text. Decisions of ours:
//  - a line that the end of the text cuts inside fields 3 to 6 is not
//    counted (and not traced);
//  - a record (a line, with the lines that missing commas join to it) of
//    more than 1 MiB ends the text there: it is not counted, and the lines
//    before it are; no real day file has such a line, and so an endless or
//    enormous one never holds the scan between two Running tests;
//  - the figures stand only for a whole day: a scan that Stop ends before
//    the end of the text, or that a failed read ends, stores none (its
//    count and "Done!" trace lines are still written), so that no partial
//    day is ever taken for a whole one;
//  - the day file's read position afterwards is just past the last line
//    scanned when the text reader lends its buffer (Buffered/Consume), and
//    otherwise up to one block further on; the caller only closes the file.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "market/day_text.h"
#include "market/market_progress.h"

class TDayPoint;
class TTextFile;

// How a day's scan ended.
enum class TDayEnd {
  kWhole,       // at the end of the text
  kStopped,     // progress stopped running before the end of the text
  kReadFailed,  // a read failed: the lines after it are unknown
};

// Scans the open day file of date from its current position. result: 0 when
// the figures were stored into point, 1 when not (300 companies or fewer, or
// a day that did not end whole). Stops before the next line once progress
// is no longer running. Trace lines: "<date>  <code>" for every line with
// non-zero open, close and volume; the count (CountText); "Done!".
TDayEnd AverageDay(TTextFile& file, int32_t date, TDayPoint& point, int16_t& result,
                   const IMarketProgress& progress);
TDayEnd AverageDay(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                   const IMarketProgress& progress);
// The same, every line read by the character rules: the reference for the
// fast paths, which read ordinary lines ahead with vector instructions.
TDayEnd AverageDayByRules(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                          const IMarketProgress& progress);

// A day's scan done ahead of its turn, possibly on another thread: the lines
// that write a trace line, the text of their trace lines, and the day's sums
// over all of them. Their figures are kept apart: only a day stopped in the
// middle needs them, and the thread that takes the turns reads a byte a
// line besides the text. A Stop reaches a scan only through a trace line's
// dispatch, so taking the turns tests Running once before each of them (and
// once after the last, when lines follow it): where a stop comes between
// two traced lines, untraced lines between them change neither the trace
// nor the sums.
struct TDayTurn {
  uint8_t CodeLength;  // its trace line is the date, two blanks and the code
};
struct TTurnFigures {
  // A 6-byte real's value: a double holds it exactly.
  double Change;
  // 0 for a line whose change or volume fails the filters (a line that
  // counts has a volume above 0).
  double Volume;
};
// The changes and volumes of a day's counted lines, summed in their order,
// and their number.
struct TDaySums {
  long double Changes = 0;
  long double Volumes = 0;
  // A count held as a 6-byte real is an exact integer at any size it reaches.
  int32_t Counted = 0;
};
struct TDayRecording {
  std::vector<TDayTurn> Turns;
  std::vector<TTurnFigures> Figures;  // one for each turn
  // The turns' trace lines, each ended by '\n', in the first TextLength
  // bytes (the vector keeps its size, so a record used again does not
  // clear its memory anew).
  std::vector<char> Text;
  std::size_t TextLength = 0;
  // A code may hold a line feed (only a comma ends it); the lines cannot
  // then be told apart by their ends.
  bool CodeWithLineFeed = false;
  bool ReadFailed = false;          // the text ended at a failed read
  bool LinesAfterLastTurn = false;  // lines begun after the last turn
  TDaySums Sums;                    // over every turn
  std::string CountLine;            // the count trace line of Sums

  void Reserve(std::size_t turns);
};

// Scans the text of date as AverageDay would, tracing nothing and testing
// nothing but cancelled. False (the recording is then of no use) when
// cancelled became true or the day has more than maxTurns traced lines.
bool RecordDay(IDayText& text, int32_t date, TDayRecording& recording,
               const std::atomic<bool>& cancelled, std::size_t maxTurns);
bool RecordDay(TTextFile& file, int32_t date, TDayRecording& recording,
               const std::atomic<bool>& cancelled, std::size_t maxTurns);

// Takes the turns of a recorded day: the same Running tests, trace lines,
// figures, result and end as AverageDay over the same text.
TDayEnd AverageRecordedDay(const TDayRecording& recording, int32_t date, TDayPoint& point,
                           int16_t& result, const IMarketProgress& progress);

// A count as the trace shows it: 23 characters, a blank, one digit, a point,
// 14 digits, E, the exponent's sign and four digits (" 3.45000000000000E+0002").
std::string CountText(long double count);
