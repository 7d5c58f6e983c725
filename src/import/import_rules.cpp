/*
 * Turns the text of a CSV row into the integers a day file holds, or into a cause for leaving the
 * row out. FindColumns maps the header to indexes, and ParseRow uses them to read date, close, the
 * other prices and volume, stopping at the first that fails. The value parsers report a
 * TValueResult, which TakeValue turns into a fill mark or a skip cause. Prices stay integer
 * thousandths, so no binary fraction rounds them, and AppendPrice writes them back as text. The
 * company code is worked out apart from the row's values, and no state is kept between calls.
 */
#include "import/import_rules.h"

#include <limits>

#include "import/csv_record.h"
#include "platform/text_util.h"

namespace {

// Bounds prices in thousandths and share counts alike. The parsers add up in int64_t so that they
// can notice a value beyond it before narrowing to int32_t.
constexpr int64_t kMaxReadable = std::numeric_limits<int32_t>::max();

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// True for an empty text as well; ParseDate passes parts of fixed length, so that case does not
// arise there.
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// Expects digits only and does not check for overflow; ParseDate hands it four at most.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// By the Gregorian rule 2000 is a leap year and 1900 is not.
bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table; ParseDate tests that before it calls here.
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// The header name without case, blanks, underscores or angle brackets.
std::string ColumnKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    // "<TICKER>" becomes "ticker", while "Adj Close" becomes "adjclose", which matches no column
    // and so cannot be taken for the close.
    if (c == ' ' || c == '\t' || c == '_' || c == '<' || c == '>') continue;
    key += LowerAscii(c);
  }
  return key;
}

// A leading '-' or '+' taken off; true for '-'.
bool TakeSign(std::string_view& text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    // Read before remove_prefix moves the view on to the next character.
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
  }
  return false;
}

}  // namespace

const char* SkipCauseText(TSkipCause cause) {
  switch (cause) {
    case TSkipCause::kNoDate:
      return "no date";
    case TSkipCause::kNoClose:
      return "no close";
    case TSkipCause::kBadDate:
      return "not a date";
    case TSkipCause::kBadCode:
      return "not a company code";
    case TSkipCause::kNegativePrice:
      return "negative price";
    case TSkipCause::kFractionalVolume:
      return "fractional volume";
    case TSkipCause::kNegativeVolume:
      return "negative volume";
    case TSkipCause::kUnparsable:
      return "not a number";
    case TSkipCause::kOutOfRange:
      return "value too large";
    case TSkipCause::kDuplicate:
      return "second row for the code and date";
  }
  return "";
}

const char* FillFieldText(TFillField field) {
  switch (field) {
    case TFillField::kOpen:
      return "open";
    case TFillField::kHigh:
      return "high";
    case TFillField::kLow:
      return "low";
    case TFillField::kVolume:
      return "volume";
  }
  return "";
}

TColumns FindColumns(const TCsvRecord& header) {
  TColumns columns;
  for (std::size_t i = 0; i < header.Size(); ++i) {
    const std::string key = ColumnKey(header.Field(i));
    const int index = static_cast<int>(i);
    int* column = nullptr;
    if (key == "date")
      column = &columns.Date;
    else if (key == "open")
      column = &columns.Open;
    else if (key == "high")
      column = &columns.High;
    else if (key == "low")
      column = &columns.Low;
    else if (key == "close")
      column = &columns.Close;
    else if (key == "volume" || key == "vol")
      column = &columns.Volume;
    else if (key == "name" || key == "symbol" || key == "ticker" || key == "code")
      column = &columns.Code;
    // The first column of a name counts; a repeated header is not read.
    if (column && *column < 0) *column = index;
  }
  return columns;
}

std::string NormalCode(std::string_view text) {
  text = Trim(text);
  // A text that is too long is refused, not cut, since a shortened code could be that of another
  // company.
  if (text.empty() || text.size() > kMaxCodeLength) return {};
  std::string code;
  code.reserve(text.size());
  for (char c : text) {
    const char upper = UpperAscii(c);
    const bool allowed = (upper >= 'A' && upper <= 'Z') || IsDigit(upper) || upper == '.' ||
                         upper == '&' || upper == '_' || upper == '-';
    if (!allowed) return {};
    code += upper;
  }
  return code;
}

std::string CodeFromFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t point = name.rfind('.');
  // A point at the very start is part of the name, not the start of an extension.
  if (point != std::string_view::npos && point > 0) name = name.substr(0, point);
  // Taken off before the market ending is looked for: "aapl.us_data.csv" goes to "aapl.us_data",
  // then "aapl.us", then "aapl".
  if (name.size() > 5 && EqualsNoCase(name.substr(name.size() - 5), "_data")) name.remove_suffix(5);
  // Only a point followed by exactly two lower-case letters counts as a market. "brk.b.us.txt"
  // gives BRK.B, and "BRK.B.csv" keeps its ".B", being one letter long.
  const std::size_t market = name.rfind('.');
  if (market != std::string_view::npos && market > 0 && name.size() - market == 3 &&
      name[market + 1] >= 'a' && name[market + 1] <= 'z' && name[market + 2] >= 'a' &&
      name[market + 2] <= 'z')
    name = name.substr(0, market);
  return NormalCode(name);
}

int32_t ParseDate(std::string_view text) {
  // Blanks in front must go first, or the search for a time part would cut the text at its start.
  text = Trim(text);
  const std::size_t timePart = text.find_first_of(" T");
  if (timePart != std::string_view::npos) text = text.substr(0, timePart);
  std::string_view year, month, day;
  if (text.size() == 8 && AllDigits(text)) {
    year = text.substr(0, 4), month = text.substr(4, 2), day = text.substr(6, 2);
  } else if (text.size() == 10 && (text[4] == '-' || text[4] == '/') && text[7] == text[4]) {
    year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
  } else {
    return 0;
  }
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return 0;
  const int y = Number(year), m = Number(month), d = Number(day);
  // Day-file names of 2030 and later are no day files to the program.
  if (y < 1900 || y > 2029 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return 0;
  // 5 March 2024 becomes 20240305: numeric order is date order, and 0 stays free to mean no date.
  return y * 10000 + m * 100 + d;
}

TValueResult ParsePrice(std::string_view text, bool decimalComma, int32_t& thousandths) {
  // Zeroed before anything can fail, so that a missing price is written as 0.
  thousandths = 0;
  text = Trim(text);
  if (text.empty()) return TValueResult::kMissing;
  const bool negative = TakeSign(text);
  int64_t whole = 0;
  std::size_t i = 0;
  bool anyDigit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    anyDigit = true;
    whole = whole * 10 + (text[i] - '0');
    // Stopping here keeps whole small enough for the multiplication by 1000 below to fit an
    // int64_t, however many digits follow.
    if (whole > kMaxReadable) return TValueResult::kOutOfRange;
  }
  int64_t value = whole * 1000;
  if (i < text.size() && (text[i] == '.' || (decimalComma && text[i] == ','))) {
    ++i;
    int decimals = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++decimals) {
      anyDigit = true;
      const int digit = text[i] - '0';
      // "67.7135" starts at 67000, gains 700, 10 and 3 to make 67713, and its fourth decimal, 5,
      // lifts it to 67714.
      if (decimals < 3) value += digit * (decimals == 0 ? 100 : decimals == 1 ? 10 : 1);
      // Half up: the fourth decimal decides, whatever follows it.
      if (decimals == 3 && digit >= 5) value += 1;
    }
  }
  // Refuses text with no digit, such as "." or "-", and anything left over: "1,234.5" stops at its
  // comma unless decimalComma is set, and then at its point.
  if (!anyDigit || i != text.size()) return TValueResult::kUnparsable;
  // A minus before zero is accepted, so "-0.00" reads as 0.
  if (negative && value != 0) return TValueResult::kNegative;
  // Tested after rounding: 2147483.647 just fits, while 2147483.6475 rounds up to one thousandth
  // too many.
  if (value > kMaxReadable) return TValueResult::kOutOfRange;
  thousandths = static_cast<int32_t>(value);
  return TValueResult::kOk;
}

TValueResult ParseVolume(std::string_view text, int32_t& volume) {
  volume = 0;
  text = Trim(text);
  if (text.empty()) return TValueResult::kMissing;
  const bool negative = TakeSign(text);
  int64_t value = 0;
  std::size_t i = 0;
  bool anyDigit = false, fraction = false, tooLarge = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    anyDigit = true;
    // Adding up ends once the value is too large, so it cannot overflow, but the scan goes on: a
    // malformed, negative or fractional volume is reported as such before its size is.
    if (!tooLarge) value = value * 10 + (text[i] - '0');
    tooLarge = tooLarge || value > kMaxReadable;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      anyDigit = true;
      // "1200.00" is a whole count; "1200.5" is not.
      fraction = fraction || text[i] != '0';
    }
  }
  if (!anyDigit || i != text.size()) return TValueResult::kUnparsable;
  // fraction is asked too because value holds only the whole part: "-0.5" has value 0 and is still
  // negative.
  if (negative && (value != 0 || fraction)) return TValueResult::kNegative;
  if (fraction) return TValueResult::kFractional;
  if (tooLarge) return TValueResult::kOutOfRange;
  volume = static_cast<int32_t>(value);
  return TValueResult::kOk;
}

// Expects a value of 0 or more, as ParsePrice yields.
void AppendPrice(std::string& out, int32_t thousandths) {
  char digits[16];
  int length = 0;
  int32_t whole = thousandths / 1000;
  // Digits come out last first and are then copied in reverse; the loop runs at least once, so
  // that 0 gives "0".
  do {
    digits[length++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  while (length > 0) out += digits[--length];
  int fraction = thousandths % 1000;
  if (fraction == 0) return;
  out += '.';
  int scale = 100;
  // 67050 leaves a fraction of 50: scale 100 writes 0, scale 10 writes 5, and nothing is left,
  // giving "67.05". Leading zeros are kept and trailing ones never written.
  while (fraction > 0) {
    out += static_cast<char>('0' + fraction / scale);
    fraction %= scale;
    scale /= 10;
  }
}

namespace {

// Maps a value's failure to the cause of the row's skip; true when the value
// may stand (read, or missing and so filled).
bool TakeValue(TValueResult result, bool volume, TRowResult& row, TFillField field) {
  switch (result) {
    case TValueResult::kOk:
      return true;
    case TValueResult::kMissing:
      // The enumerator's value is the index, so Filled needs one place per TFillField. The parser
      // has already set the value to 0.
      row.Filled[static_cast<int>(field)] = true;
      return true;
    case TValueResult::kNegative:
      row.Cause = volume ? TSkipCause::kNegativeVolume : TSkipCause::kNegativePrice;
      return false;
    case TValueResult::kFractional:
      row.Cause = TSkipCause::kFractionalVolume;
      return false;
    case TValueResult::kUnparsable:
      row.Cause = TSkipCause::kUnparsable;
      return false;
    case TValueResult::kOutOfRange:
      row.Cause = TSkipCause::kOutOfRange;
      return false;
  }
  return false;
}

std::string_view FieldAt(const TCsvRecord& row, int column) {
  // An absent column reads as an empty field, so it takes the same path as a blank one: filled
  // with 0, or a skip for date and close.
  return column < 0 ? std::string_view() : row.Field(static_cast<std::size_t>(column));
}

}  // namespace

// Fills quote as it goes, so after a failure it holds a part of the row; it may be used only when
// Imported is true.
TRowResult ParseRow(const TCsvRecord& row, const TColumns& columns, bool decimalComma,
                    TQuote& quote) {
  TRowResult result;
  const std::string_view date = Trim(FieldAt(row, columns.Date));
  const std::string_view close = Trim(FieldAt(row, columns.Close));
  if (date.empty()) return result.Cause = TSkipCause::kNoDate, result;
  if (close.empty()) return result.Cause = TSkipCause::kNoClose, result;
  quote.Date = ParseDate(date);
  if (quote.Date == 0) return result.Cause = TSkipCause::kBadDate, result;

  const TValueResult closeResult = ParsePrice(close, decimalComma, quote.Close);
  // close is known not to be empty, so kMissing cannot occur and the field named here is never
  // marked as filled.
  if (!TakeValue(closeResult, false, result, TFillField::kOpen)) return result;
  struct {
    int column;
    int32_t* value;
    TFillField field;
  } const prices[] = {{columns.Open, &quote.Open, TFillField::kOpen},
                      {columns.High, &quote.High, TFillField::kHigh},
                      {columns.Low, &quote.Low, TFillField::kLow}};
  // Tried in the order open, high, low; the first bad one gives the row its single cause.
  for (const auto& price : prices) {
    const TValueResult read = ParsePrice(FieldAt(row, price.column), decimalComma, *price.value);
    if (!TakeValue(read, false, result, price.field)) return result;
  }
  const TValueResult volume = ParseVolume(FieldAt(row, columns.Volume), quote.Volume);
  if (!TakeValue(volume, true, result, TFillField::kVolume)) return result;
  result.Imported = true;
  return result;
}
