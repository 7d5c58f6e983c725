#include "company/record_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/byte_mask.h"
#include "platform/cpu_features.h"
#include "platform/text_file.h"
#include "platform/text_util.h"

namespace {
constexpr std::size_t kCodeLength = 10;
constexpr std::size_t kDateTextLength = 10;

// Inlined: it is the inner step of every field loop.
[[gnu::always_inline]] inline void Read(TRecordReader& r) {
  r.LastChar = r.File.ReadChar();
  r.IOResult = r.File.Result();
}

// The reader hands out 26 only at the end of the text (a Ctrl-Z is not
// passed), so the last character tells that the text has ended.
bool Ended(const TRecordReader& r) {
  return r.LastChar == TTextFile::kEndOfText;
}

// The fields of a record are read within a budget that no real record
// uses up: past it, the record counts as cut short by the end of the text.
bool Reading(TRecordReader& r) {
  if (r.ParseLeft == 0) {
    r.LastChar = TTextFile::kEndOfText;
    return false;
  }
  --r.ParseLeft;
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

// A high or low field's characters as they are passed over.
class TStrictPrice {
 public:
  void Add(char c) {
    if (!valid_ || c == ',' || c == TTextFile::kEndOfText) return;
    if (c == '.' && decimals_ < 0) {
      decimals_ = 0;
    } else if (IsDigit(c) && decimals_ < 3) {
      value_ = value_ * 10 + (c - '0');
      digits_ = true;
      if (decimals_ >= 0) ++decimals_;
      if (value_ > INT32_MAX) valid_ = false;
    } else if (!IsDigit(c)) {
      valid_ = false;
    }
  }
  // Thousandths, or 0 unless the field held a number and ended at its comma.
  int32_t Value(const TRecordReader& r) const {
    if (!valid_ || !digits_ || r.IOResult != 0 || r.LastChar != ',') return 0;
    int64_t value = value_;
    for (int d = std::max(decimals_, 0); d < 3; ++d) value *= 10;
    return value > INT32_MAX ? 0 : static_cast<int32_t>(value);
  }

 private:
  int64_t value_ = 0;
  int decimals_ = -1;  // none before the '.'
  bool digits_ = false;
  bool valid_ = true;
};

void SkipField(TRecordReader& r, char start, TStrictPrice* price = nullptr) {
  r.LastChar = start;
  while (Reading(r)) {
    Read(r);
    if (price) price->Add(r.LastChar);
  }
}

// Characters 32..122 other than ',' go into the found code.
bool IsTaken(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 32 && code <= 122 && c != ',';
}

// ---- Passing over whole lines in the buffer ----
//
// The character scan reads a line's field 1 (up to its comma, at most 11
// characters), one character more, and skips to the line end. When all of
// that lies before the line's first CR or LF, the next line starts right
// after that line end, and the line can be judged from its bytes alone.

// Characters of field 1 that are read: up to and including its comma, at
// most 11.
constexpr std::size_t kFieldRead = kCodeLength + 1;

// The first characters that decide a line at once: those that go into the
// found code or end field 1 (a comma), other than the code's first.
class TFirstCharacters {
 public:
  explicit TFirstCharacters(char codeFirst) {
    for (int c = 32; c <= 122; ++c) rejects_[static_cast<std::size_t>(c)] = true;
    rejects_[static_cast<unsigned char>(codeFirst)] = false;
  }
  bool Rejects(char c) const { return rejects_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> rejects_{};
};

std::size_t FieldLength(const char* line) {
  std::size_t i = 0;
  while (i < kFieldRead && line[i++] != ',') {
  }
  return i;
}

// Whether the character scan, started at a line of `length` bytes before its
// first CR or LF, would read its field 1, find no match, read one more
// character and skip to that line end. False for a possible match and for a
// line whose field 1 or the character after it reaches the line end (the
// skip then goes on into the next line).
bool Rejects(const char* line, std::size_t length, std::string_view code) {
  std::size_t taken = 0;
  bool differs = false;
  std::size_t i = 0;
  while (i < kFieldRead) {
    if (i >= length) return false;
    const char c = line[i++];
    if (c == ',') break;
    if (IsTaken(c) && taken < kCodeLength) {
      if (taken >= code.size() || code[taken] != c) differs = true;
      ++taken;
    }
  }
  if (i >= length) return false;
  return differs || taken != code.size();
}

// The line ends are found 64 bytes at a time as the bytes 0..26 among them
// (bit i for byte i): all CRs, LFs and Ctrl-Zs, and the rare other control
// characters, which the scan passes by. That costs two vector operations per
// 16 or 32 bytes; the scan looks at each byte found.
uint64_t ControlMarksPlain(const char* p, std::size_t count) {
  uint64_t marks = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (static_cast<unsigned char>(p[i]) <= TTextFile::kEndOfText) marks |= uint64_t{1} << i;
  }
  return marks;
}

#if defined(__SSE2__)
struct TSse2Marks {
  static uint64_t Of(const char* p) { return TNarrowBytes::AtMost64(p, TTextFile::kEndOfText); }
};
#else
struct TPlainMarks {
  static uint64_t Of(const char* p) { return ControlMarksPlain(p, 64); }
};
#endif

#if QUORVEL_WIDE_VECTORS
struct TAvx2Marks {
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static uint64_t Of(const char* p) {
    return TWideBytes::AtMost64(p, TTextFile::kEndOfText);
  }
};
#endif

template <class TMarks>
[[gnu::always_inline]] inline uint64_t ControlMarks(const char* p, const char* end) {
  const auto count = static_cast<std::size_t>(end - p);
  return count >= 64 ? TMarks::Of(p) : ControlMarksPlain(p, count);
}

bool IsCrLf(const char* p) {
  constexpr uint16_t kCrLf = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;
  uint16_t pair;
  std::memcpy(&pair, p, 2);
  return pair == kCrLf;
}

// Passes over the lines from the file's position that lie wholly in its
// buffer and that the character scan would pass over without a match,
// leaving the reader as that scan would. False when it passed over none:
// the line at the position is then for the character scan. The code is not
// empty (an empty code matches before any line).
template <class TMarks>
[[gnu::always_inline]] inline bool SkipBufferedLinesWith(TRecordReader& r, std::string_view code,
                                                         const TFirstCharacters& firsts) {
  const std::string_view buffered = r.File.Buffered();
  if (buffered.size() < 2) return false;
  const char* const begin = buffered.data();
  // A line end in the last byte is left to the character scan: an LF may
  // follow in the next block. So every line end found has a byte after it.
  const char* const end = begin + buffered.size() - 1;
  const char* line = begin;
  const char* lastSkipped = nullptr;
  // The control characters of the 64 bytes from `block` on that are not
  // behind `line`; taken one at a time.
  const char* block = begin;
  uint64_t marks = ControlMarks<TMarks>(block, end);
  for (;;) {
    while (marks == 0) {
      block += 64;
      if (end - block < 64) [[unlikely]] {
        if (block >= end) goto passed;  // the line ends beyond the buffer
        marks = ControlMarksPlain(block, static_cast<std::size_t>(end - block));
      } else {
        marks = TMarks::Of(block);
      }
      // Behind the line there can only be the LF of a CR LF split by the
      // block boundary.
      marks &= ~uint64_t{line > block};
    }
    const char* at = block + static_cast<unsigned>(std::countr_zero(marks));
    marks &= marks - 1;
    const char* next = at + 1;
    if (IsCrLf(at)) [[likely]] {
      ++next;
      marks &= marks - 1;  // the LF; none when it is in the next 64 bytes
    } else if (*at == TTextFile::kEndOfText) {
      break;
    } else if (*at != '\r' && *at != '\n') {
      continue;  // no line end
    }
    const auto length = static_cast<std::size_t>(at - line);
    if (length <= kFieldRead || !firsts.Rejects(*line)) [[unlikely]] {
      if (!Rejects(line, length, code)) break;
    }
    lastSkipped = line;
    line = next;
  }
passed:
  if (lastSkipped == nullptr) return false;
  r.Counter = static_cast<int32_t>(FieldLength(lastSkipped));
  r.LastChar = lastSkipped[r.Counter];
  r.File.Consume(static_cast<std::size_t>(line - begin));
  r.IOResult = r.File.Result();
  return true;
}

#if QUORVEL_WIDE_VECTORS
[[gnu::target(QUORVEL_WIDE_TARGET)]] bool SkipBufferedLinesAvx2(TRecordReader& r,
                                                                std::string_view code,
                                                                const TFirstCharacters& firsts) {
  return SkipBufferedLinesWith<TAvx2Marks>(r, code, firsts);
}
#endif

bool SkipBufferedLines(TRecordReader& r, std::string_view code, const TFirstCharacters& firsts) {
#if QUORVEL_WIDE_VECTORS
  if (WideVectorsInUse()) return SkipBufferedLinesAvx2(r, code, firsts);
#endif
#if defined(__SSE2__)
  return SkipBufferedLinesWith<TSse2Marks>(r, code, firsts);
#else
  return SkipBufferedLinesWith<TPlainMarks>(r, code, firsts);
#endif
}

bool FindCompanyRecord(TRecordReader& r, std::string_view companyCode, bool wholeLines) {
  const std::string code = Cut(companyCode, kCodeLength);
  r.FoundCode.clear();
  if (code.empty()) return true;
  const TFirstCharacters firsts(code[0]);
  for (;;) {
    if (r.FoundCode == code) return true;
    if (r.File.Eof() || r.IOResult != 0) {
      if (r.IOResult == 0) r.IOResult = r.File.Result();  // a refill may have failed
      return false;
    }
    if (wholeLines && SkipBufferedLines(r, code, firsts)) continue;
    r.LastChar = '0';
    r.Counter = 0;
    while (r.LastChar != ',' && r.Counter <= 10) {
      Read(r);
      if (IsTaken(r.LastChar) && r.FoundCode.size() < kCodeLength) {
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
}  // namespace

bool FindCompanyRecord(TRecordReader& reader, std::string_view companyCode) {
  return FindCompanyRecord(reader, companyCode, true);
}

bool FindCompanyRecordByCharacter(TRecordReader& reader, std::string_view companyCode) {
  return FindCompanyRecord(reader, companyCode, false);
}

namespace {

// The record's fields, with the high and low taken on the way when asked.
void ParseRecord(TRecordReader& r, int32_t requestedDate, TCompanyRecord& record,
                 THighLow* highLow) {
  record = TCompanyRecord{};
  r.ParseLeft = TTextFile::kMaxLine;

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

  // Fields 4 and 5 are not part of the record.
  TStrictPrice high, low;
  SkipField(r, '0', highLow ? &high : nullptr);
  if (highLow) highLow->High = high.Value(r);
  SkipField(r, ' ', highLow ? &low : nullptr);
  if (highLow) highLow->Low = low.Value(r);

  // Field 6, the closing price.
  Read(r);
  record.Close = ReadPrice(r);

  // Field 7, the volume, when the line is of the requested day.
  Read(r);
  const bool sameDay = requestedDate % 100000 == record.LineDate % 100000;
  while (IsDigit(r.LastChar) && sameDay && r.ParseLeft > 0) {
    --r.ParseLeft;
    record.Volume = AddDigit(record.Volume, r.LastChar);
    Read(r);
  }
}

}  // namespace

void ParseCompanyRecord(TRecordReader& reader, int32_t requestedDate, TCompanyRecord& record) {
  ParseRecord(reader, requestedDate, record, nullptr);
}

void ParseCompanyRecord(TRecordReader& reader, int32_t requestedDate, TCompanyRecord& record,
                        THighLow& highLow) {
  highLow = THighLow{};
  ParseRecord(reader, requestedDate, record, &highLow);
}
