#include "store/record_reader.h"

#include "platform/text_file.h"
#include "platform/text_util.h"

namespace {
constexpr std::size_t kCodeLength = 10;
constexpr std::size_t kDateTextLength = 10;

void Read(TRecordReader& r) {
  r.LastChar = r.File.ReadChar();
  r.IOResult = r.File.Result();
}

// The reader hands out 26 only at the end of the text (a Ctrl-Z is not
// passed), so the last character tells that the text has ended.
bool Ended(const TRecordReader& r) {
  return r.LastChar == TTextFile::kEndOfText;
}

bool Reading(const TRecordReader& r) {
  return r.LastChar != ',' && r.IOResult == 0 && !Ended(r);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// value * 10 + (code - 48), wrapping at 32 bits as the stored integers do.
int32_t AddDigit(int32_t value, char c) {
  const uint32_t code = static_cast<unsigned char>(c);
  return static_cast<int32_t>(static_cast<uint32_t>(value) * 10u + code - 48u);
}

int32_t Times(int32_t value, int32_t scale) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(scale));
}

// A price field whose first character has been read: the integer part up to
// '.' or ',', then at most three decimals, in thousandths.
int32_t ReadPrice(TRecordReader& r) {
  int32_t value = 0;
  int32_t scale = 1000;
  while (r.LastChar != '.' && Reading(r)) {
    value = AddDigit(value, r.LastChar);
    Read(r);
  }
  r.Counter = 0;
  while (Reading(r)) {
    Read(r);
    ++r.Counter;
    if (r.LastChar != ',' && !Ended(r) && r.Counter <= 3) {
      value = AddDigit(value, r.LastChar);
      scale /= 10;
    }
  }
  // A failed read gives no price; so does a field the end cut before its comma.
  return r.IOResult == 0 && r.LastChar == ',' ? Times(value, scale) : 0;
}

void SkipField(TRecordReader& r, char start) {
  r.LastChar = start;
  while (Reading(r)) Read(r);
}
}  // namespace

bool FindCompanyRecord(TRecordReader& r, std::string_view companyCode) {
  const std::string code = Cut(companyCode, kCodeLength);
  r.FoundCode.clear();
  for (;;) {
    if (r.FoundCode == code) return true;
    if (r.File.Eof() || r.IOResult != 0) {
      if (r.IOResult == 0) r.IOResult = r.File.Result();  // a refill may have failed
      return false;
    }
    r.LastChar = '0';
    r.Counter = 0;
    while (r.LastChar != ',' && r.Counter <= 10) {
      Read(r);
      const auto c = static_cast<unsigned char>(r.LastChar);
      if (c >= 32 && c <= 122 && c != ',' && r.FoundCode.size() < kCodeLength) {
        r.FoundCode.push_back(r.LastChar);
      }
      ++r.Counter;
    }
    if (r.FoundCode != code && !r.File.Eof()) {
      r.LastChar = r.File.ReadChar();
      r.File.SkipLine();
      r.FoundCode.clear();
    }
    r.IOResult = r.File.Result();
  }
}

void ParseCompanyRecord(TRecordReader& r, int32_t requestedDate, TCompanyRecord& record) {
  record = TCompanyRecord{};

  // Field 2, the date: only its digits count.
  r.LastChar = '0';
  r.Counter = 0;
  std::string dateText;
  while (Reading(r)) {
    Read(r);
    if (IsDigit(r.LastChar) && dateText.size() < kDateTextLength) dateText.push_back(r.LastChar);
  }
  if (!ParseInt32(dateText, record.LineDate)) record.LineDate = 0;
  if (r.IOResult == 0 && r.LastChar != ',') record.LineDate = 0;  // cut short by the end

  // Field 3, the opening price.
  Read(r);
  record.Open = ReadPrice(r);

  // Fields 4 and 5 are not used.
  SkipField(r, '0');
  SkipField(r, ' ');

  // Field 6, the closing price.
  Read(r);
  record.Close = ReadPrice(r);

  // Field 7, the volume, when the line is of the requested day.
  Read(r);
  const bool sameDay = requestedDate % 100000 == record.LineDate % 100000;
  while (IsDigit(r.LastChar) && sameDay) {
    record.Volume = AddDigit(record.Volume, r.LastChar);
    Read(r);
  }
}
