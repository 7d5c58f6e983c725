// Splitting CSV text into records and fields: a comma or semicolon between
// fields, a field in double quotes may hold the separator, a line end or a
// doubled quote; records end with LF, CR LF or a lone CR. Blanks around a
// field are not part of it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// One record's fields, views into the split text; a quoted field that held a
// doubled quote is kept here, unescaped.
class TCsvRecord {
 public:
  std::size_t Size() const { return fields_.size(); }
  std::string_view Field(std::size_t index) const {
    return index < fields_.size() ? fields_[index] : std::string_view();
  }
  bool Empty() const { return fields_.size() == 1 && fields_[0].empty(); }

 private:
  friend class TCsvSplitter;
  std::vector<std::string_view> fields_;
  std::deque<std::string> unquoted_;  // a deque: views into it stay valid
};

class TCsvSplitter {
 public:
  explicit TCsvSplitter(char separator) : separator_(separator) {}

  // Splits the record that starts at text[0]. Returns the number of bytes it
  // takes, its line end included, or 0 when the text ends inside it and
  // more text may follow (atEnd false); at the end the rest is one record.
  std::size_t Split(std::string_view text, bool atEnd, TCsvRecord& record) const;

 private:
  char separator_;
};

// The separator of a header line: the one of ',' and ';' that occurs more
// often outside quotes (a comma when neither occurs).
char DetectSeparator(std::string_view headerLine);

// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutBom(std::string_view text);
