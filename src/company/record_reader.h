// The company record reader: finds the line of one company in an open day
// file and takes its opening price, closing price and volume.
//
// A day-file line: code,date,open,high,low,close,volume (fields not quoted;
// a line without enough commas is read on into the next line). The high
// and low are no part of the record; they can be taken beside it (THighLow). Prices are in
// dollars and come back in thousandths; the volume comes back unscaled.
// The reader follows the same CR / CR LF / bare LF / Ctrl-Z rules as every
// reader of day files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/high_low.h"

class TTextFile;

// The state the two operations share on one open file; make one per file.
struct TRecordReader {
  explicit TRecordReader(TTextFile& file) : File(file) {}

  TTextFile& File;
  char LastChar = '0';
  int32_t Counter = 0;
  int16_t IOResult = 0;   // of the last read; 0 = no failure
  std::string FoundCode;  // up to 10 characters
  // Characters ParseCompanyRecord may still read; then the record ends.
  std::size_t ParseLeft = 0;
};

struct TCompanyRecord {
  int32_t Open = 0;      // thousandths of a dollar
  int32_t Close = 0;     // thousandths of a dollar
  int32_t Volume = 0;    // 0 unless the line's date matches the requested one
  int32_t LineDate = 0;  // the digits of the date field
};

// Scans from the file's position for the line whose code field equals
// companyCode (cut to 10 characters; compared exactly, case included). Of a
// code field, at most 11 characters are read up to its comma, and only the
// first 10 of the characters 32..122 other than ',' are kept. True on a
// match, with the file just after the comma that ends the code; false at the
// end of the text or on a read failure (IOResult).
//
// Lines that lie wholly in the file's buffer are passed over a line at a
// time; the rest, and a line that may match, are read character by
// character. The result, the position and the reader are the same as those
// of FindCompanyRecordByCharacter, whichever vector path (platform/
// cpu_features.h) finds the line ends.
bool FindCompanyRecord(TRecordReader& reader, std::string_view companyCode);
// The same scan, every line character by character: the reference for the
// fast one.
bool FindCompanyRecordByCharacter(TRecordReader& reader, std::string_view companyCode);

// Parses the rest of the line found by FindCompanyRecord and leaves the rest
// of the line unread. The price fields are taken with no digit test (every
// character before the '.' counts as its code minus 48; decimals after the
// third are ignored); integer arithmetic wraps at 32 bits. The volume is read
// only when requestedDate and the line date agree mod 100000, so two- and
// four-digit years both match.
//
// A record that the end of the text cuts short: a value whose field the end
// reached before its ending comma is 0, and so is every value after it;
// values of the fields completed before the cut are kept. (Field 7, the
// volume, normally ends at the end of the text on a last line, and keeps its
// digits.) So "ABC,19970102,1.2" gives the line date and Open 0, and
// "ABC,19970102,1.25,1.3" gives Open 1250 and Close 0: a price cut short is
// no price, never a wrong one. A record whose fields run on for more than
// TTextFile::kMaxLine characters (across line ends) is cut there, as by
// the end of the text.
void ParseCompanyRecord(TRecordReader& reader, int32_t requestedDate, TCompanyRecord& record);

// The day's high and low (fields 4 and 5), in thousandths of a dollar, for
// the chart's bars. They are taken more strictly than the record's prices:
// digits, at most one '.', decimals after the third ignored; anything else
// in the field, a field the end of the text cuts before its comma, or a
// value past the 32-bit range gives 0, which no sane bar has
// (store/high_low.h).
// ParseCompanyRecord, taking the high and low as its fields 4 and 5 are
// passed over: the record, the characters read and the reader's state are
// those ParseCompanyRecord gives.
void ParseCompanyRecord(TRecordReader& reader, int32_t requestedDate, TCompanyRecord& record,
                        THighLow& highLow);
