#include "market/day_average.h"

#include <emmintrin.h>

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "market/stored_real.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/day_point.h"

namespace {

constexpr int kEnd = -1;
constexpr std::size_t kCodeMax = 10;
constexpr int kDateDigitsMax = 10;
constexpr int kCountedMin = 301;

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
    return static_cast<unsigned char>(*next_++);
  }
  int Peek() {
    if (next_ == end_ && !Fill()) return kEnd;
    return static_cast<unsigned char>(*next_);
  }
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

  IDayText& text_;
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

// A number built as value * 10 + (character code - 48), held as a 6-byte real
// after every step. Integers stay exact in the format up to 2^40, so the
// steps are taken in integers while no rounding can arise.
class TStoredNumber {
 public:
  void Add(int code) {
    // One unsigned test for -kExactLimit < exact_ < kExactLimit; a rounded
    // number keeps exact_ outside that range.
    if (static_cast<uint64_t>(exact_ + kExactLimit - 1) < 2 * kExactLimit - 1) [[likely]] {
      exact_ = exact_ * 10 + (code - 48);
      return;
    }
    AddRounded(code);
  }
  // The number times a power of ten, stored again.
  TNumber Times(int factor) const {
    if (!rounded_) {
      constexpr int64_t kExact = int64_t{1} << 40;
      int64_t product = exact_ * factor;
      if (product < kExact && product > -kExact) return TNumber::Exact(product);
      return TNumber::Stored(StoredRealValue(static_cast<long double>(product)));
    }
    return TNumber::Stored(StoredRealValue(value_ * factor));
  }

 private:
  static constexpr int64_t kExactLimit = int64_t{1} << 35;  // * 10 + 207 stays below 2^39

  void AddRounded(int code) {
    if (!rounded_) {
      rounded_ = true;
      value_ = static_cast<long double>(exact_);
      exact_ = 4 * kExactLimit;
    }
    value_ = StoredRealValue(value_ * 10 + (code - 48));
  }

  int64_t exact_ = 0;
  long double value_ = 0;
  bool rounded_ = false;
};

// Rule P: a price in thousandths, cut after the third decimal. False when the
// read ends inside the field.
template <class TReader>
bool ScanPrice(TReader& in, TNumber& price) {
  TStoredNumber value;
  int divisor = 1000;
  int c = in.Get();
  while (c != '.' && c != ',') {
    if (c == kEnd) return false;
    value.Add(c);
    c = in.Get();
  }
  if (c == '.') {
    int decimals = 0;
    for (;;) {
      c = in.Get();
      if (c == ',') break;
      if (c == kEnd) return false;
      if (++decimals <= 3) {
        value.Add(c);
        divisor /= 10;
      }
    }
  }
  price = value.Times(divisor);
  return true;
}

// Rule S: a field passed over up to and including its comma.
template <class TReader>
bool SkipField(TReader& in) {
  for (;;) {
    int c = in.Get();
    if (c == ',') return true;
    if (c == kEnd) return false;
  }
}

// Rule V: the digits of field 7 up to the line end, which is passed over.
// False when a partial reader cannot tell where the line ends.
template <class TReader>
bool ScanVolume(TReader& in, TNumber& volume) {
  TStoredNumber value;
  for (;;) {
    int c = in.Get();
    if (c == kEnd) {
      if (TReader::kPartial) return false;
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      int next = in.Peek();
      if (next == '\n') {
        in.Get();
      } else if (next == kEnd && TReader::kPartial) {
        return false;
      }
      break;
    }
    if (static_cast<unsigned>(c - '0') < 10) value.Add(c);
  }
  volume = value.Times(1);
  return true;
}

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

// Reads a field up to and including its comma, handing every other
// character to take. False when a partial reader's block ends first.
template <class TReader, class TTake>
bool ReadField(TReader& in, TTake take) {
  for (;;) {
    int c = in.Get();
    if (c == ',') return true;
    if (c == kEnd) return !TReader::kPartial;
    take(c);
  }
}

// Rules C, D, P, S and V over one line.
template <class TReader>
TLineRead ReadLine(TReader& in, int32_t date, int32_t shortDate, TLine& line) {
  constexpr TLineRead kCut = TReader::kPartial ? TLineRead::kBlockEnded : TLineRead::kTextEnded;
  line.CodeLength = 0;
  if (!ReadField(in, [&line](int c) {
        if (line.CodeLength < kCodeMax) line.Code[line.CodeLength++] = static_cast<char>(c);
      })) {
    return TLineRead::kBlockEnded;
  }
  int64_t lineDate = 0;
  int digits = 0;
  if (!ReadField(in, [&](int c) {
        unsigned digit = static_cast<unsigned>(c - '0');
        if (digit < 10 && digits < kDateDigitsMax) {
          lineDate = lineDate * 10 + digit;
          ++digits;
        }
      })) {
    return TLineRead::kBlockEnded;
  }
  if (lineDate > INT32_MAX) lineDate = 0;
  if (lineDate != date && lineDate != shortDate) {
    return in.SkipLine() ? TLineRead::kOtherDate : TLineRead::kBlockEnded;
  }
  if (in.AtEnd()) return kCut;
  if (!ScanPrice(in, line.Open) || !SkipField(in) || !SkipField(in) || !ScanPrice(in, line.Close)) {
    return kCut;
  }
  return ScanVolume(in, line.Volume) ? TLineRead::kValues : TLineRead::kBlockEnded;
}

// TTextFile lends its buffer when it offers Buffered/Consume; otherwise its
// characters are taken one by one into blocks of our own.
template <class File>
concept TLendsBuffer = requires(File& file, std::size_t count) {
  { file.Buffered() } -> std::convertible_to<std::string_view>;
  file.Consume(count);
};

template <class File>
class TFileText final : public IDayText {
 public:
  explicit TFileText(File& file) : file_(file) {}

  std::string_view NextBlock() override {
    if constexpr (TLendsBuffer<File>) {
      file_.Consume(lent_);
      std::string_view block = file_.Buffered();
      lent_ = block.size();
      return block;
    } else {
      std::size_t count = 0;
      while (count < block_.size()) {
        char c = file_.ReadChar();
        if (c == TTextFile::kEndOfText) break;
        block_[count++] = c;
      }
      return {block_.data(), count};
    }
  }
  void Finish(std::size_t unread) override {
    if constexpr (TLendsBuffer<File>) {
      file_.Consume(lent_ - unread);
      lent_ = 0;
    }
  }
  int16_t Result() const override { return file_.Result(); }

 private:
  File& file_;
  std::size_t lent_ = 0;
  std::array<char, 4096> block_{};
};

// The day a scan is for: its date, the six-digit form of it, and its eight
// digits as the bytes of a date field that says exactly that.
struct TScanDay {
  explicit TScanDay(int32_t date) : Date(date), ShortDate(date % 1000000) {
    const std::string digits = std::to_string(date);
    if (digits.size() == 8) std::memcpy(&Text, digits.data(), 8);
  }
  int32_t Date;
  int32_t ShortDate;
  uint64_t Text = 0;
};

// The low n bytes of a word, for n = 0..8.
constexpr std::array<uint64_t, 9> kLowBytes = [] {
  std::array<uint64_t, 9> masks{};
  for (int n = 0; n < 8; ++n) masks[n] = (uint64_t{1} << (8 * n)) - 1;
  masks[8] = ~uint64_t{0};
  return masks;
}();

// The fast way through an ordinary line: the line and its line end lie in
// the next 64 bytes, its first six delimiters are commas, and its date,
// prices and volume are plain digits (prices with at most one point). Such a
// line reads exactly as the rules read it; any other line is left to them.
// The delimiters come from byte masks of the 64 bytes and the numbers are
// converted eight digits at a time, so an ordinary line costs no loop per
// character and few mispredicted branches.
class TWindowLine {
 public:
  // The window and the 16 bytes after it must lie within the text.
  static constexpr std::ptrdiff_t kNeeded = 64 + 16;

  // kValues or kOtherDate, with next just past the line end; kBlockEnded
  // when the line is not an ordinary one (nothing is consumed).
  static TLineRead Read(const char*& next, const TScanDay& day, TLine& line) {
    const char* text = next;
    uint64_t commas = 0;
    uint64_t ends = 0;
    uint64_t points = 0;
    for (int chunk = 0; chunk < 4; ++chunk) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * chunk));
      auto bits = [&](__m128i match) {
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(match)))
               << (16 * chunk);
      };
      commas |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
      ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
      points |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
    }
    if (ends == 0) return TLineRead::kBlockEnded;
    const int lineEnd = std::countr_zero(ends);
    int comma[6];
    for (int& position : comma) {
      if (commas == 0) return TLineRead::kBlockEnded;
      position = std::countr_zero(commas);
      commas &= commas - 1;
    }
    if (comma[5] > lineEnd) return TLineRead::kBlockEnded;

    const char* after = text + lineEnd + 1;
    if (text[lineEnd] == '\r' && *after == '\n') ++after;
    const int dateLength = comma[1] - comma[0] - 1;
    if (dateLength != 8 || Load(text + comma[0] + 1) != day.Text) {
      uint64_t lineDate = 0;
      if (!Digits(Load(text + comma[0] + 1), dateLength, lineDate)) return TLineRead::kBlockEnded;
      if (static_cast<int64_t>(lineDate) != day.Date &&
          static_cast<int64_t>(lineDate) != day.ShortDate) {
        next = after;
        return TLineRead::kOtherDate;
      }
    }

    uint64_t volume = 0;
    if (!Price(text, comma[1], comma[2], points, line.Open) ||
        !Price(text, comma[4], comma[5], points, line.Close) ||
        !Volume(text + comma[5] + 1, lineEnd - comma[5] - 1, volume)) {
      return TLineRead::kBlockEnded;
    }
    line.Volume.SetExact(static_cast<int64_t>(volume));
    std::memcpy(line.Code.data(), text, 16);
    line.CodeLength = std::min<std::size_t>(static_cast<std::size_t>(comma[0]), kCodeMax);
    next = after;
    return TLineRead::kValues;
  }

 private:
  static uint64_t Load(const char* text) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, text, 8);
    return bytes;
  }

  // The value of the first count (0..8) characters in bytes, first character
  // lowest; false when one of them is no digit.
  static bool Digits(uint64_t bytes, int count, uint64_t& value) {
    if (count > 8) return false;
    value = 0;
    if (count == 0) return true;
    constexpr uint64_t kZeros = 0x3030303030303030;
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    // The characters move to the top; the bytes below them read as leading
    // zeros.
    bytes = (bytes << (8 * (8 - count))) | (kZeros & kLowBytes[8 - count]);
    if ((bytes & kHigh) != kZeros || ((bytes + 0x0606060606060606) & kHigh) != kZeros) return false;
    bytes -= kZeros;
    bytes = bytes * 10 + (bytes >> 8);
    bytes = (((bytes & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
             (((bytes >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
            32;
    value = bytes;
    return true;
  }

  // A volume of up to 12 digits (still exact as a 6-byte real).
  static bool Volume(const char* text, int count, uint64_t& value) {
    if (count <= 8) return Digits(Load(text), count, value);
    uint64_t high = 0;
    uint64_t low = 0;
    if (count > 12 || !Digits(Load(text), count - 8, high) ||
        !Digits(Load(text + count - 8), 8, low)) {
      return false;
    }
    value = high * 100000000 + low;
    return true;
  }

  // A price field of up to 8 characters between the commas at positions
  // before and after: its whole digits and first three decimals are joined
  // into one string of digits, converted at once.
  static bool Price(const char* text, int before, int after, uint64_t points, TNumber& price) {
    const int start = before + 1;
    const int length = after - start;
    if (length > 8) return false;
    uint64_t bytes = Load(text + start);
    const uint64_t inField = (points >> start) & ((uint64_t{1} << length) - 1);
    int count = length;
    int decimals = 0;
    if (inField != 0) {
      // point + decimals < length <= 8, so the joined digits fit the word.
      const int point = std::countr_zero(inField);
      decimals = std::min(3, length - point - 1);
      const uint64_t fraction = (bytes >> (8 * point) >> 8) & kLowBytes[decimals];
      bytes = (bytes & kLowBytes[point]) | (fraction << (8 * point));
      count = point + decimals;
    }
    uint64_t value = 0;
    if (!Digits(bytes, count, value)) return false;
    static constexpr uint64_t kPower[] = {1000, 100, 10, 1};
    price.SetExact(static_cast<int64_t>(value * kPower[decimals]));
    return true;
  }
};

}  // namespace

void AverageDay(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                const IMarketProgress& progress) {
  result = 0;
  long double sumOfChanges = 0;
  long double sumOfVolumes = 0;
  // A count held as a 6-byte real is an exact integer at any size it reaches.
  int32_t count = 0;
  const int32_t shortDate = date % 1000000;
  const TScanDay day(date);

  // The code line is the date, two blanks and the code: the date part is
  // written once, the code copied in for each line.
  const std::string datePart = std::to_string(date) + "  ";
  const std::size_t prefix = datePart.size();
  std::array<char, 40> trace{};
  std::memcpy(trace.data(), datePart.data(), prefix);
  TLine line;
  {
    TCursor cursor(text);
    while (!cursor.AtEnd() && progress.Running()) {
      TLineRead read = TLineRead::kBlockEnded;
      if (cursor.End() - cursor.Next() >= TWindowLine::kNeeded) {
        const char* next = cursor.Next();
        read = TWindowLine::Read(next, day, line);
        if (read != TLineRead::kBlockEnded) cursor.Advance(next);
      }
      if (read == TLineRead::kBlockEnded) {
        TBlockReader block(cursor.Next(), cursor.End());
        read = ReadLine(block, date, shortDate, line);
        if (read == TLineRead::kBlockEnded) {
          read = ReadLine(cursor, date, shortDate, line);
        } else {
          cursor.Advance(block.Next());
        }
      }
      if (read == TLineRead::kOtherDate) continue;
      if (read == TLineRead::kTextEnded) break;

      if (line.Close.IsZero() || line.Open.IsZero() || line.Volume.IsZero()) continue;
      std::memcpy(trace.data() + prefix, line.Code.data(), kCodeMax);
      Trace(std::string_view(trace.data(), prefix + line.CodeLength));

      const long double change =
          StoredRealValue(line.Close.Value() * (100 / line.Open.Value()) - 100);
      const bool volumeCounts = line.Volume.IsBig
                                    ? line.Volume.Big > 0 && line.Volume.Big < 100000000
                                    : line.Volume.Whole > 0 && line.Volume.Whole < 100000000;
      if (change <= 100 && change >= -100 && volumeCounts) {
        sumOfChanges += change;
        ++count;
        sumOfVolumes += line.Volume.Value();
      }
    }
  }
  Trace(CountText(count));
  result = 1;
  if (count >= kCountedMin) {
    result = 0;
    point.R2 = sumOfChanges / count;
    point.R3 = sumOfVolumes / count;
  }
  Trace("Done!");
}

void AverageDay(TTextFile& file, int32_t date, TDayPoint& point, int16_t& result,
                const IMarketProgress& progress) {
  TFileText<TTextFile> text(file);
  AverageDay(text, date, point, result, progress);
}

std::string CountText(long double count) {
  char digits[48];
  std::snprintf(digits, sizeof digits, "%.14LE", count);
  const char* e = std::strchr(digits, 'E');
  if (!e) return std::string(" ") + digits;
  long exponent = std::strtol(e + 1, nullptr, 10);
  char text[64];
  std::snprintf(text, sizeof text, " %.*sE%c%04ld", static_cast<int>(e - digits), digits,
                exponent < 0 ? '-' : '+', std::labs(exponent));
  return text;
}
