#include "market/day_average.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "market/stored_real.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/day_point.h"

// The ordinary lines' delimiters are also found with 32-byte vectors (and
// the bit instructions that come with them) where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVEL_AVX2_DAY_SCAN 1
#include <immintrin.h>
#define QUORVEL_WIDE_TARGET "avx2,bmi,bmi2"
#endif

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

// A day file's text, taken in the blocks the reader has buffered.
class TFileText final : public IDayText {
 public:
  explicit TFileText(TTextFile& file) : file_(file) {}

  std::string_view NextBlock() override {
    file_.Consume(lent_);
    std::string_view block = file_.Buffered();
    lent_ = block.size();
    return block;
  }
  void Finish(std::size_t unread) override {
    file_.Consume(lent_ - unread);
    lent_ = 0;
  }
  int16_t Result() const override { return file_.Result(); }

 private:
  TTextFile& file_;
  std::size_t lent_ = 0;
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

// The low n bytes of a word, for n = 0..8.
constexpr std::array<uint64_t, 9> kLowBytes = [] {
  std::array<uint64_t, 9> masks{};
  for (int n = 0; n < 8; ++n) masks[n] = (uint64_t{1} << (8 * n)) - 1;
  masks[8] = ~uint64_t{0};
  return masks;
}();

// The top bits of the bytes of a field of n = 0..8 characters that must be
// digits. An empty field counts as odd: all eight bytes are checked, and its
// first byte is the delimiter after it (or, for a price with its point
// taken out, 0).
constexpr std::array<uint64_t, 9> kCheckedTops = [] {
  std::array<uint64_t, 9> masks{};
  for (int n = 0; n < 9; ++n) masks[n] = kLowBytes[n] & 0x8080808080808080;
  masks[0] = 0x8080808080808080;
  return masks;
}();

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

// The value of the first count (0..8) characters in bytes, first character
// lowest; odd is set when there are none or one of them is no digit.
inline uint64_t DigitsValue(uint64_t bytes, int count, uint64_t& odd) {
  constexpr uint64_t kZeros = 0x3030303030303030;
  // Less '0', a digit gives 0..9, a byte below '0' or from 0xB0 on a top
  // bit; plus 0x46, a byte from ':' to 0xAF gives a top bit. Whatever a
  // borrow or a carry does happens above the first byte that is no digit,
  // and that byte has made the field odd already.
  const uint64_t values = bytes - kZeros;
  odd |= ((bytes + 0x4646464646464646) | values) & kCheckedTops[count];
  // The digits move to the top; the bytes below them read as leading
  // zeros. (With no digits the shift is kept in range; the value is then
  // not used.)
  uint64_t digits = values << ((-8 * count) & 63);
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

// Up to eight characters that must be digits, first character lowest, and
// the power of ten their value is taken times.
struct TDigitField {
  uint64_t Bytes;
  int Count;
  int64_t Scale = 1;
};

struct TValues {
  uint64_t Open, Close, Volume;
};

// The commas, line ends (CR or LF) and points of the 64 bytes of a window,
// as bits, first byte lowest.
struct TMasks {
  uint64_t Commas = 0;
  uint64_t Ends = 0;
  uint64_t Points = 0;
};

// With the vector instructions every processor of its kind has. Almost
// every line ends within 48 bytes; the last 16 are looked at only when it
// does not.
struct TPortableSteps {
  static TMasks Masks(const char* text) {
    TMasks masks;
    for (int chunk = 0; chunk < 3; ++chunk) AddChunk(masks, text, chunk);
    if (masks.Ends == 0) [[unlikely]]
      AddChunk(masks, text, 3);
    return masks;
  }
  static void AddChunk(TMasks& masks, const char* text, int chunk) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * chunk));
    auto bits = [chunk](__m128i match) {
      return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(match))) << (16 * chunk);
    };
    masks.Commas |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
    masks.Ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
    masks.Points |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
  }
  // The values of three fields; odd is set when one is not all digits.
  static TValues Convert(TDigitField open, TDigitField close, TDigitField volume, uint64_t& odd) {
    return {DigitsValue(open.Bytes, open.Count, odd), DigitsValue(close.Bytes, close.Count, odd),
            DigitsValue(volume.Bytes, volume.Count, odd)};
  }
};

#if QUORVEL_AVX2_DAY_SCAN
// With 32-byte vectors: the whole window in two steps.
struct TWideSteps {
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static TMasks Masks(const char* text) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32));
    const __m256i comma = _mm256_set1_epi8(',');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i point = _mm256_set1_epi8('.');
    TMasks masks;
    masks.Commas = Bits(_mm256_cmpeq_epi8(low, comma), _mm256_cmpeq_epi8(high, comma));
    masks.Ends = Bits(_mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, lf)),
                      _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, lf)));
    masks.Points = Bits(_mm256_cmpeq_epi8(low, point), _mm256_cmpeq_epi8(high, point));
    return masks;
  }
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static uint64_t Bits(__m256i low, __m256i high) {
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
  }
  // As DigitsValue, the three fields at once, one in each 64-bit lane.
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static TValues Convert(TDigitField open, TDigitField close,
                                                              TDigitField volume, uint64_t& odd) {
    const __m256i top = _mm256_set_epi64x(0, Top(volume), Top(close), Top(open));
    const __m256i nine = _mm256_set1_epi8(9);
    odd |= static_cast<uint32_t>(
        ~_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(top, nine), nine)));
    // Pairs, fours, eights.
    const __m256i pairs = _mm256_maddubs_epi16(top, _mm256_set1_epi16(0x010A));
    const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
    const __m256i eights = _mm256_add_epi64(_mm256_mul_epu32(fours, _mm256_set1_epi64x(10000)),
                                            _mm256_srli_epi64(fours, 32));
    return {static_cast<uint64_t>(_mm256_extract_epi64(eights, 0)),
            static_cast<uint64_t>(_mm256_extract_epi64(eights, 1)),
            static_cast<uint64_t>(_mm256_extract_epi64(eights, 2))};
  }
  // A field less '0' and moved to the top of its word, as in DigitsValue;
  // the bytes below it read as leading zeros. It is odd when a byte is
  // above 9: below the first byte that is no digit nothing borrows, so that
  // byte is above 9. With no digits the word stays where it is, and holds
  // a byte that is no digit (the delimiter after the field, or a 0 byte).
  static int64_t Top(TDigitField field) {
    return static_cast<int64_t>((field.Bytes - 0x3030303030303030) << ((-8 * field.Count) & 63));
  }
};
#endif

// The fast way through an ordinary line: the line and its line end lie in
// the next 58 bytes, its first six delimiters are commas, and its date,
// prices and volume are plain digits (prices with at most one point). Such a
// line reads exactly as the rules read it; any other line is left to them.
// The delimiters come from byte masks of those bytes and the numbers are
// converted eight digits at a time. The checks that a line is ordinary are
// gathered into one flag tested once, so an ordinary line costs no loop per
// character and almost no branch that depends on its text.
template <class TSteps>
class TWindowLine {
 public:
  // The window and the 16 bytes after it must lie within the text.
  static constexpr std::ptrdiff_t kNeeded = 64 + 16;

  // kValues or kOtherDate, with next just past the line end; kBlockEnded
  // when the line is not an ordinary one (nothing is consumed).
  static TLineRead Read(const char*& next, const TScanDay& day, TWholeLine& line) {
    const char* text = next;
    const TMasks masks = TSteps::Masks(text);
    // The top six bits stand in for a missing line end or comma, so that
    // each of the seven bit searches has a bit to find (one instruction,
    // without a test for zero). A line that really ends that far on is left
    // to the rules.
    constexpr int kFirstNone = 58;
    constexpr uint64_t kNone = ~uint64_t{0} << kFirstNone;
    const int lineEnd = LowestBit(masks.Ends | kNone);
    // The first six commas before the line end.
    uint64_t commas = (masks.Commas & ((uint64_t{1} << lineEnd) - 1)) | kNone;
    int comma[6];
#pragma GCC unroll 6
    for (int& position : comma) {
      position = LowestBit(commas);
      commas &= commas - 1;
    }
    if (lineEnd >= kFirstNone || comma[5] >= kFirstNone) return TLineRead::kBlockEnded;
    const char* after = text + lineEnd + 1;
    if (text[lineEnd] == '\r' && *after == '\n') ++after;

    uint64_t odd = 0;  // non-zero once the line is found not ordinary
    // One test for the usual case: the field is exactly the day's eight digits.
    if ((static_cast<uint64_t>((comma[1] - comma[0]) ^ 9) | (Load(text + comma[0] + 1) ^ day.Text) |
         day.NoText) != 0) {
      const int dateLength = comma[1] - comma[0] - 1;
      if (dateLength > 8) return TLineRead::kBlockEnded;
      const uint64_t lineDate = DigitsValue(Load(text + comma[0] + 1), dateLength, odd);
      if (odd) return TLineRead::kBlockEnded;
      if (static_cast<int64_t>(lineDate) != day.Date &&
          static_cast<int64_t>(lineDate) != day.ShortDate) {
        next = after;
        return TLineRead::kOtherDate;
      }
    }
    const TDigitField open = Price(text, comma[1] + 1, comma[2], masks.Points, odd);
    const TDigitField close = Price(text, comma[4] + 1, comma[5], masks.Points, odd);
    const char* const volume = text + comma[5] + 1;
    const int volumeLength = lineEnd - comma[5] - 1;
    if (volumeLength <= 8) [[likely]] {
      const TValues values = TSteps::Convert(open, close, {Load(volume), volumeLength}, odd);
      line.Open = static_cast<int64_t>(values.Open) * open.Scale;
      line.Close = static_cast<int64_t>(values.Close) * close.Scale;
      line.Volume = static_cast<int64_t>(values.Volume);
    } else {
      line.Open = static_cast<int64_t>(DigitsValue(open.Bytes, open.Count, odd)) * open.Scale;
      line.Close = static_cast<int64_t>(DigitsValue(close.Bytes, close.Count, odd)) * close.Scale;
      line.Volume = LongVolume(volume, volumeLength, odd);
    }
    if (odd) return TLineRead::kBlockEnded;
    line.Code = text;
    line.CodeLength = std::min<std::size_t>(static_cast<std::size_t>(comma[0]), kCodeMax);
    next = after;
    return TLineRead::kValues;
  }

 private:
  // The position of the lowest bit set; bits is not 0.
  static int LowestBit(uint64_t bits) {
    return __builtin_ctzll(bits);
  }

  static uint64_t Load(const char* text) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, text, 8);
    return bytes;
  }

  // A volume of 9 to 12 digits (still exact as a 6-byte real).
  static int64_t LongVolume(const char* text, int count, uint64_t& odd) {
    if (count > 12) {
      odd = 1;
      return 0;
    }
    const uint64_t high = DigitsValue(Load(text), count - 8, odd);
    return static_cast<int64_t>(high * 100000000 + DigitsValue(Load(text + count - 8), 8, odd));
  }

  // A price field of up to 8 characters from start to the comma at end: its
  // whole digits and first three decimals are joined into one string of
  // digits, to be converted at once (the characters after those count for
  // nothing there). The tables are indexed by the characters from the point
  // on: none (no point), the point alone, or the point and 1, 2, 3 or more
  // decimals.
  static constexpr int kDecimals[] = {0, 0, 1, 2, 3, 3, 3, 3, 3};
  static constexpr int64_t kScale[] = {1000, 1000, 100, 10, 1, 1, 1, 1, 1};

  [[gnu::always_inline]] static TDigitField Price(const char* text, int start, int end,
                                                  uint64_t points, uint64_t& odd) {
    const int length = std::min(end - start, 8);
    odd |= static_cast<uint64_t>(end - start > 8);
    // The point, or the end of the field when it has none.
    const int point = LowestBit((points >> start) | (uint64_t{1} << length));
    const int fromPoint = length - point;
    const uint64_t bytes = Load(text + start);
    const uint64_t whole = kLowBytes[point];
    // The point taken out: what follows it moves down one byte. (With no
    // point there is nothing to move within the field; an empty field,
    // odd, keeps a 0 byte at the top.)
    const uint64_t joined = (bytes & whole) | ((bytes >> 8) & ~whole);
    return {joined, point + kDecimals[fromPoint], kScale[fromPoint]};
  }
};

// The working values of one day: the sums, the count and the code trace
// line, which is the date, two blanks and the code (the date part written
// once, the code copied in for each line).
class TDayTally {
 public:
  explicit TDayTally(int32_t date) {
    const std::string datePart = std::to_string(date) + "  ";
    prefix_ = datePart.size();
    std::memcpy(trace_.data(), datePart.data(), prefix_);
  }

  // The change of a line read the fast way, before its turn.
  static void Prepare(TAheadLine& line) {
    const TWholeLine& values = line.Values;
    line.Traced = values.Close != 0 && values.Open != 0 && values.Volume != 0;
    if (!line.Traced) return;
    // Prices of at most eight digits are below 2^37, so the product below
    // lies in [2^-31, 2^44]; from 64 up it is a multiple of 2^-57, as 100
    // is. The change is therefore zero or at least 2^-57 in magnitude: well
    // inside the range where the short rounding holds.
    const long double close = static_cast<long double>(values.Close);
    const long double open = static_cast<long double>(values.Open);
    const long double change = StoredNormalValue(close * (100 / open) - 100);
    line.Change = static_cast<double>(change);
    // The volume is a non-zero string of digits here, so above 0.
    line.Counts = Counts(change, values.Volume < 100000000);
  }
  // The trace line of a line read the fast way, at its turn.
  void TraceTurn(const TAheadLine& line) {
    if (line.Traced) TraceCode(line.Values.Code, line.Values.CodeLength);
  }
  // The sums over lines read the fast way that have had their turn, in
  // their order. Apart from the trace calls, so that the sums stay in
  // registers: across a call they would go through memory at every line.
  void Sum(const TAheadLine* lines, std::size_t count) {
    long double changes = sumOfChanges_;
    long double volumes = sumOfVolumes_;
    int32_t counted = count_;
    for (std::size_t i = 0; i < count; ++i) {
      if (!lines[i].Counts) continue;
      changes += lines[i].Change;
      ++counted;
      volumes += static_cast<long double>(lines[i].Values.Volume);
    }
    sumOfChanges_ = changes;
    sumOfVolumes_ = volumes;
    count_ = counted;
  }
  // A line read by the character rules.
  void Add(const TLine& line) {
    if (line.Close.IsZero() || line.Open.IsZero() || line.Volume.IsZero()) return;
    TraceCode(line.Code.data(), line.CodeLength);
    const bool volumeCounts = line.Volume.IsBig
                                  ? line.Volume.Big > 0 && line.Volume.Big < 100000000
                                  : line.Volume.Whole > 0 && line.Volume.Whole < 100000000;
    const long double change =
        StoredRealValue(line.Close.Value() * (100 / line.Open.Value()) - 100);
    Count(change, volumeCounts, line.Volume.Value());
  }

  int32_t Counted() const { return count_; }
  long double SumOfChanges() const { return sumOfChanges_; }
  long double SumOfVolumes() const { return sumOfVolumes_; }

 private:
  // code points to at least 16 readable bytes.
  void TraceCode(const char* code, std::size_t length) {
    std::memcpy(trace_.data() + prefix_, code, 16);
    Trace(std::string_view(trace_.data(), prefix_ + length));
  }
  static bool Counts(long double change, bool volumeCounts) {
    return std::fabs(change) <= 100 && volumeCounts;
  }
  void Count(long double change, bool volumeCounts, long double volume) {
    if (Counts(change, volumeCounts)) {
      sumOfChanges_ += change;
      ++count_;
      sumOfVolumes_ += volume;
    }
  }

  long double sumOfChanges_ = 0;
  long double sumOfVolumes_ = 0;
  // A count held as a 6-byte real is an exact integer at any size it reaches.
  int32_t count_ = 0;
  std::size_t prefix_ = 0;
  std::array<char, 48> trace_{};
};

constexpr std::size_t kAhead = 32;

// Reads the ordinary lines from next on, up to kAhead of them, into ahead
// and computes their changes.
template <class TSteps>
[[gnu::always_inline]] inline std::size_t ReadAheadWith(const char* next, const char* const end,
                                                        const TScanDay& day, TAheadLine* ahead) {
  std::size_t count = 0;
  while (count < kAhead && end - next >= TWindowLine<TSteps>::kNeeded) {
    TAheadLine& line = ahead[count];
    const TLineRead read = TWindowLine<TSteps>::Read(next, day, line.Values);
    if (read == TLineRead::kBlockEnded) break;
    line.After = next;
    line.Traced = read == TLineRead::kValues;
    line.Counts = false;
    ++count;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (ahead[i].Traced) TDayTally::Prepare(ahead[i]);
  }
  return count;
}

[[gnu::flatten]] std::size_t ReadAheadPortable(const char* next, const char* end,
                                               const TScanDay& day, TAheadLine* ahead) {
  return ReadAheadWith<TPortableSteps>(next, end, day, ahead);
}

std::atomic<TDayLineScan> gDayLineScan{TDayLineScan::kFastest};

#if QUORVEL_AVX2_DAY_SCAN
// Everything it calls is compiled into it, with the wider instructions (and
// in both, the line reader's steps are one loop the compiler sees whole).
[[gnu::target(QUORVEL_WIDE_TARGET), gnu::flatten]] std::size_t ReadAheadWide(const char* next,
                                                                             const char* end,
                                                                             const TScanDay& day,
                                                                             TAheadLine* ahead) {
  return ReadAheadWith<TWideSteps>(next, end, day, ahead);
}

bool WideScan() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                           __builtin_cpu_supports("bmi2");
  return wide && gDayLineScan.load(std::memory_order_relaxed) == TDayLineScan::kFastest;
}
#endif

// One day's scan. Ordinary lines are read ahead in batches and their
// changes computed in one loop, where the divisions of many lines overlap:
// taken line by line, each line's sums would wait for its division, and
// the divisions alone would cost more than the rest of the work. Every line
// still takes its turn in order (the Running test before it, its trace
// line, the sums), exactly as when it is read at that turn.
class TDayScan {
 public:
  TDayScan(IDayText& text, int32_t date, const IMarketProgress& progress)
      : cursor_(text), day_(date), tally_(date), progress_(progress) {}

  // The whole text, or up to the line before which Stop came.
  const TDayTally& Run() {
    for (;;) {
      const std::size_t ahead = ReadAhead();
      if (!TakeTurns(ahead)) break;
      if (ahead == kAhead) continue;
      // A line for the character rules, or the last ones of a block.
      if (cursor_.AtEnd() || !progress_.Running()) break;
      if (ReadByRules() == TLineRead::kTextEnded) break;
    }
    return tally_;
  }

 private:
  // Reads the ordinary lines from the cursor on, up to kAhead of them;
  // nothing is consumed.
  std::size_t ReadAhead() {
#if QUORVEL_AVX2_DAY_SCAN
    if (wide_) return ReadAheadWide(cursor_.Next(), cursor_.End(), day_, ahead_.data());
#endif
    return ReadAheadPortable(cursor_.Next(), cursor_.End(), day_, ahead_.data());
  }

  // False when Stop came before one of the lines.
  bool TakeTurns(std::size_t count) {
    std::size_t taken = 0;
    while (taken < count && progress_.Running()) {
      cursor_.Advance(ahead_[taken].After);
      tally_.TraceTurn(ahead_[taken]);
      ++taken;
    }
    tally_.Sum(ahead_.data(), taken);
    return taken == count;
  }

  TLineRead ReadByRules() {
    TBlockReader block(cursor_.Next(), cursor_.End());
    TLineRead read = ReadLine(block, day_.Date, day_.ShortDate, line_);
    if (read == TLineRead::kBlockEnded) {
      read = ReadLine(cursor_, day_.Date, day_.ShortDate, line_);
    } else {
      cursor_.Advance(block.Next());
    }
    if (read == TLineRead::kValues) tally_.Add(line_);
    return read;
  }

  TCursor cursor_;
  const TScanDay day_;
  TDayTally tally_;
  const IMarketProgress& progress_;
  TLine line_;
  std::array<TAheadLine, kAhead> ahead_;
#if QUORVEL_AVX2_DAY_SCAN
  const bool wide_ = WideScan();
#endif
};

}  // namespace

void AverageDay(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                const IMarketProgress& progress) {
  result = 0;
  int32_t count = 0;
  long double sumOfChanges = 0;
  long double sumOfVolumes = 0;
  {
    TDayScan scan(text, date, progress);
    const TDayTally& tally = scan.Run();
    count = tally.Counted();
    sumOfChanges = tally.SumOfChanges();
    sumOfVolumes = tally.SumOfVolumes();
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
  TFileText text(file);
  AverageDay(text, date, point, result, progress);
}

void SetDayLineScan(TDayLineScan scan) {
  gDayLineScan.store(scan, std::memory_order_relaxed);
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
