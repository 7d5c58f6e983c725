/*
 * Formats quotes as day-file lines and merges freshly imported lines into the text a day file
 * already holds. The merge works on views of both texts: it drops the old lines whose code was
 * imported, sorts what is left by code, and copies bytes only when it builds the result.
 */
#include "import/day_text.h"

#include <algorithm>

namespace {

void AppendNumber(std::string& out, int64_t value) {
  char digits[24];
  int length = 0;
  // Digits come out lowest first and are appended backwards: 120 is stored as 0, 2, 1. The test
  // stands at the end so that 0 still gives one digit.
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (length > 0) out += digits[--length];
}

// Splits text into its non-empty lines (without their line ends).
std::vector<std::string_view> Lines(std::string_view text) {
  const std::size_t end = text.find('\x1a');
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) stop = text.size();
    if (stop > start) lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
    if (stop < text.size() && text[stop] == '\r' && start < text.size() && text[start] == '\n')
      ++start;
  }
  return lines;
}

}  // namespace

void AppendDayLine(std::string& out, std::string_view code, const TQuote& quote) {
  out.append(code);
  out += ',';
  AppendNumber(out, quote.Date);
  for (int32_t price : {quote.Open, quote.High, quote.Low, quote.Close}) {
    out += ',';
    AppendPrice(out, price);
  }
  out += ',';
  AppendNumber(out, quote.Volume);
  out += "\r\n";
}

std::string_view LineCode(std::string_view line) {
  // A line without a comma is its own code as a whole.
  return line.substr(0, std::min(line.find(','), line.size()));
}

std::string MergeDayText(std::string_view oldText, std::string_view importedLines) {
  const std::vector<std::string_view> imported = Lines(importedLines);
  std::vector<std::string_view> codes;
  codes.reserve(imported.size());
  for (std::string_view line : imported) codes.push_back(LineCode(line));
  // The search below needs sorted codes; sorting a copy makes it hold whatever order the imported
  // lines come in.
  std::vector<std::string_view> sortedCodes = codes;
  std::sort(sortedCodes.begin(), sortedCodes.end());

  std::vector<std::string_view> merged = imported;
  for (std::string_view line : Lines(oldText)) {
    if (!std::binary_search(sortedCodes.begin(), sortedCodes.end(), LineCode(line)))
      merged.push_back(line);
  }
  // Stable: the imported lines come first, so one of them leads its code.
  std::stable_sort(merged.begin(), merged.end(), [](std::string_view a, std::string_view b) {
    return LineCode(a) < LineCode(b);
  });
  std::string text;
  std::size_t size = 0;
  // The 2 is the CR LF added to each line.
  for (std::string_view line : merged) size += line.size() + 2;
  text.reserve(size);
  for (std::string_view line : merged) {
    text.append(line);
    text += "\r\n";
  }
  return text;
}
