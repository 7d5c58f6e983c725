#include "import/csv_record.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::size_t TCsvSplitter::Split(std::string_view text, bool atEnd, TCsvRecord& record) const {
  record.fields_.clear();
  record.unquoted_.clear();
  std::size_t pos = 0;
  const std::size_t size = text.size();
  while (true) {
    std::size_t start = pos;
    while (pos < size && IsBlank(text[pos])) ++pos;
    if (pos < size && text[pos] == '"') {
      // A quoted field: up to the closing quote, "" standing for one quote.
      std::string value;
      bool escaped = false;
      std::size_t from = ++pos;
      while (true) {
        if (pos >= size) {
          if (!atEnd) return 0;
          break;  // an unclosed quote runs to the end of the text
        }
        if (text[pos] == '"') {
          if (pos + 1 >= size && !atEnd) return 0;
          if (pos + 1 < size && text[pos + 1] == '"') {
            value.append(text.substr(from, pos + 1 - from));
            pos += 2;
            from = pos;
            escaped = true;
            continue;
          }
          break;
        }
        ++pos;
      }
      std::string_view field = text.substr(from, pos - from);
      if (escaped) {
        value.append(field);
        record.unquoted_.push_back(std::move(value));
        field = record.unquoted_.back();
      }
      if (pos < size) ++pos;  // the closing quote
      // Whatever follows the closing quote up to the separator is dropped.
      while (pos < size && text[pos] != separator_ && text[pos] != '\n' && text[pos] != '\r') ++pos;
      record.fields_.push_back(field);
    } else {
      pos = start;
      while (pos < size && text[pos] != separator_ && text[pos] != '\n' && text[pos] != '\r') ++pos;
      record.fields_.push_back(Trim(text.substr(start, pos - start)));
    }
    if (pos >= size) {
      if (!atEnd) return 0;
      return size;
    }
    const char c = text[pos];
    if (c == separator_) {
      ++pos;
      continue;
    }
    // A line end: CR LF counts once; a CR at the end of the text so far may
    // be the first half of one.
    if (c == '\r') {
      if (pos + 1 >= size && !atEnd) return 0;
      if (pos + 1 < size && text[pos + 1] == '\n') ++pos;
    }
    return pos + 1;
  }
}

char DetectSeparator(std::string_view headerLine) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : headerLine) {
    if (c == '"') quoted = !quoted;
    if (c == '\n' || c == '\r') break;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}
