// The rules by which one CSV row becomes one day-file line: which column is
// which, the company code, the date and the values, and why a row is left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TCsvRecord;

// Why a row is not imported. Every row left out is counted under one cause.
enum class TSkipCause {
  kNoDate,
  kNoClose,
  kBadDate,
  kBadCode,
  kNegativePrice,
  kFractionalVolume,
  kNegativeVolume,
  kUnparsable,
  kOutOfRange,  // more than a day-file reader holds (2147483.647 or 2147483647 shares)
  kDuplicate,   // a second row for the same code and date; the first is kept
};
constexpr int kSkipCauseCount = 10;
const char* SkipCauseText(TSkipCause cause);

// A value that is missing from a row and written as 0.
enum class TFillField { kOpen, kHigh, kLow, kVolume };
constexpr int kFillFieldCount = 4;
const char* FillFieldText(TFillField field);

// Column indexes of a header, -1 where a column is absent. Names are matched
// without regard to case, blanks or angle brackets; "adj close" and
// "openint" are left unused.
struct TColumns {
  int Date = -1, Open = -1, High = -1, Low = -1, Close = -1, Volume = -1, Code = -1;
};
TColumns FindColumns(const TCsvRecord& header);

// The longest code the day-file readers take.
constexpr std::size_t kMaxCodeLength = 10;

// The code in upper case when it has 1 to 10 characters of A-Z 0-9 . & _ -
// (in any case); empty otherwise.
std::string NormalCode(std::string_view text);

// The code a file name stands for: its directory and extension removed, and
// a "_data" ending or a two-letter lower-case market ending (".us") after it;
// so AAPL.csv, AAPL_data.csv and aapl.us.txt give AAPL. Empty when what is
// left is no valid code.
std::string CodeFromFileName(std::string_view path);

// yyyy-mm-dd (anything after a blank or T ignored), yyyymmdd or yyyy/mm/dd,
// a calendar date a day-file name can carry (1930 to 2029); 0 otherwise.
int32_t ParseDate(std::string_view text);

enum class TValueResult { kOk, kMissing, kNegative, kFractional, kUnparsable, kOutOfRange };

// A price in thousandths, rounded half up to three decimals. The decimal
// point is '.', or also ',' when the fields are separated by ';'.
TValueResult ParsePrice(std::string_view text, bool decimalComma, int32_t& thousandths);
// A share count: digits, optionally a point and zeros only.
TValueResult ParseVolume(std::string_view text, int32_t& volume);

// Appends thousandths as a price without trailing zeros or point: 163,
// 154.83, 67.714.
void AppendPrice(std::string& out, int32_t thousandths);

// One row's values as a day-file line holds them.
struct TQuote {
  int32_t Date = 0;
  int32_t Open = 0, High = 0, Low = 0, Close = 0;
  int32_t Volume = 0;
};

// The outcome of one row: imported (with the fields filled with 0) or the
// cause it is left out.
struct TRowResult {
  bool Imported = false;
  TSkipCause Cause = TSkipCause::kNoDate;
  std::array<bool, kFillFieldCount> Filled{};
};

// Reads the date and values of a row (the code is the caller's).
TRowResult ParseRow(const TCsvRecord& row, const TColumns& columns, bool decimalComma,
                    TQuote& quote);
