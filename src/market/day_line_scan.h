// The line reading of the day average: the character rules for any line,
// and the fast way through the ordinary lines of a block, read ahead of
// their turn. Shared by the scan in place and the scan done ahead on a
// worker thread; nothing here traces or tests Running.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "market/day_text.h"
#include "platform/text_file.h"

namespace day_scan {

constexpr int kEnd = -1;
constexpr std::size_t kCodeMax = 10;
constexpr std::size_t kMaxRecord = TTextFile::kMaxLine;

// Reads the text byte by byte out of its blocks. The end of the text is the
// end of the blocks or the first Ctrl-Z; at the end every read gives kEnd
// and consumes nothing.
class TCursor {
 public:
  // The end of a read is the end of the text.
  static constexpr bool kPartial = false;

  explicit TCursor(IDayText& text) : text_(text) {}
  ~TCursor() { text_.Finish(static_cast<std::size_t>(blockEnd_ - next_)); }
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;

  int Get() {
    if (next_ == end_ && !Fill()) [[unlikely]]
      return kEnd;
    if (left_ == 0) [[unlikely]]
      return Overlong();
    --left_;
    return static_cast<unsigned char>(*next_++);
  }
  int Peek() {
    if (next_ == end_ && !Fill()) return kEnd;
    if (left_ == 0) return Overlong();
    return static_cast<unsigned char>(*next_);
  }
  // A record (a line, with the lines that missing commas join to it) is
  // read within kMaxRecord bytes: past them the text counts as ended, so
  // that no endless or enormous line holds the scan between two Running
  // tests. No real line comes near the bound.
  void BeginRecord() { left_ = kMaxRecord; }
  void EndRecord() { left_ = kUnlimited; }
  bool AtEnd() { return next_ == end_ && !Fill(); }

  // Passes over the rest of the line and its line end: CR with one LF after
  // it, or a bare LF. Always true: the end of the text ends the line.
  bool SkipLine() {
    for (;;) {
      int c = Get();
      if (c == kEnd || c == '\n') return true;
      if (c == '\r') {
        if (Peek() == '\n') ++next_;
        return true;
      }
    }
  }

  // The unread bytes of the current block, for a reader that takes them
  // directly.
  const char* Next() const { return next_; }
  const char* End() const { return end_; }
  void Advance(const char* to) { next_ = to; }

 private:
  bool Fill() {
    if (ended_) return false;
    std::string_view block = text_.NextBlock();
    next_ = end_ = blockEnd_ = block.data();
    if (block.empty()) {
      ended_ = true;
      return false;
    }
    end_ = blockEnd_ = block.data() + block.size();
    if (const void* stop = std::memchr(next_, TTextFile::kEndOfText, block.size())) {
      end_ = static_cast<const char*>(stop);
      ended_ = true;
    }
    return next_ != end_;
  }

  int Overlong() {
    end_ = next_;
    ended_ = true;
    return kEnd;
  }

  static constexpr std::size_t kUnlimited = ~std::size_t{0};

  IDayText& text_;
  std::size_t left_ = kUnlimited;
  const char* next_ = nullptr;
  const char* end_ = nullptr;       // end of the text within the block
  const char* blockEnd_ = nullptr;  // end of the block as handed out
  bool ended_ = false;
};

// Reads the rest of the current block only. Reaching its end means nothing
// about the text: the line is then read again through the cursor, which
// goes on into the next block. Almost every line lies within one block, and
// this keeps the hot loops free of block handling.
class TBlockReader {
 public:
  static constexpr bool kPartial = true;

  TBlockReader(const char* next, const char* end) : next_(next), end_(end) {}

  int Get() {
    if (next_ == end_) [[unlikely]]
      return kEnd;
    return static_cast<unsigned char>(*next_++);
  }
  int Peek() const { return next_ == end_ ? kEnd : static_cast<unsigned char>(*next_); }
  bool AtEnd() const { return next_ == end_; }
  // False when the block ends before the line end is certain.
  bool SkipLine() {
    while (next_ != end_) {
      char c = *next_++;
      if (c == '\n') return true;
      if (c == '\r') {
        if (next_ == end_) return false;
        if (*next_ == '\n') ++next_;
        return true;
      }
    }
    return false;
  }
  const char* Next() const { return next_; }

 private:
  const char* next_;
  const char* end_;
};

// A number read from a line: mostly an integer below 2^40 in magnitude (so
// exact as a 6-byte real), in Whole; otherwise (IsBig) the value a 6-byte
// real held, in Big. Big is left unset for the integers: storing a long
// double costs more than reading the rest of a line.
struct TNumber {
  int64_t Whole = 0;
  long double Big;
  bool IsBig = false;

  static TNumber Exact(int64_t whole) {
    TNumber number;
    number.Whole = whole;
    return number;
  }
  static TNumber Stored(long double value) {
    TNumber number;
    number.Big = value;
    number.IsBig = true;
    return number;
  }
  void SetExact(int64_t whole) {
    Whole = whole;
    IsBig = false;
  }
  long double Value() const { return IsBig ? Big : static_cast<long double>(Whole); }
  bool IsZero() const { return IsBig ? Big == 0 : Whole == 0; }
};

struct TLine {
  std::array<char, 16> Code;  // the first kCodeMax characters count
  std::size_t CodeLength;
  TNumber Open, Close, Volume;
};

enum class TLineRead {
  kValues,      // the line's values are read
  kOtherDate,   // a line of another day, passed over
  kTextEnded,   // the text ended before the values: the scan stops
  kBlockEnded,  // a partial reader reached the end of its block
};

// The day a scan is for: its date, the six-digit form of it, and (for a
// date of eight digits) those digits as the bytes of a date field that says
// exactly that.
struct TScanDay {
  explicit TScanDay(int32_t date) : Date(date), ShortDate(date % 1000000) {
    const std::string digits = std::to_string(date);
    NoText = digits.size() != 8;
    if (!NoText) std::memcpy(&Text, digits.data(), 8);
  }
  int32_t Date;
  int32_t ShortDate;
  uint64_t NoText;  // 1 for a date of other than eight digits
  uint64_t Text = 0;
};

// The values of an ordinary line: plain integers, the code still in the text.
struct TWholeLine {
  const char* Code;  // the first CodeLength characters count
  std::size_t CodeLength;
  int64_t Open, Close, Volume;
};

// An ordinary line read ahead of its turn (see TDayScan).
struct TAheadLine {
  TWholeLine Values;
  const char* After;  // just past its line end
  bool Traced;        // of this day, with non-zero open, close and volume
  bool Counts;        // traced, and its change and volume pass the filters
  // The change as stored: 40 significant bits, well inside a double's
  // range, so the double holds it exactly.
  double Change;
};

constexpr std::size_t kAhead = 32;

// Rules C, D, P, S and V over one line, through the cursor (kValues,
// kOtherDate or kTextEnded) or within the rest of a block (kBlockEnded
// when the block ends first).
TLineRead ReadLine(TCursor& in, const TScanDay& day, TLine& line);
TLineRead ReadLine(TBlockReader& in, const TScanDay& day, TLine& line);

// Which of a day's lines count, in one place for both ways of reading them:
// a line is traced when its open, close and volume are not 0, and counted
// when, besides, its change lies within 100 percent either way and its
// volume is below 100,000,000.
inline bool LineTraced(bool openZero, bool closeZero, bool volumeZero) {
  return !openZero && !closeZero && !volumeZero;
}
template <class TVolume>
inline bool LineCounts(long double change, TVolume volume) {
  return std::fabs(change) <= 100 && volume > 0 && volume < static_cast<TVolume>(100000000);
}

// What a line read by the rules gives (see LineTraced and LineCounts).
struct TLineFigures {
  bool Traced = false;
  bool Counts = false;
  long double Change = 0;
  long double Volume = 0;
};
TLineFigures Figures(const TLine& line);

// Reads the ordinary lines from next on, up to kAhead of them, into ahead
// and computes their changes and filters; stops before the first line that
// is not ordinary or does not lie wholly before end. Nothing is consumed.
std::size_t ReadAhead(const char* next, const char* end, const TScanDay& day, TAheadLine* ahead);

}  // namespace day_scan
