#include "market/day_line_scan.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "market/stored_real.h"
#include "platform/byte_mask.h"
#include "platform/cpu_features.h"

// Ordinary lines are read ahead with 16-byte SSE2 vectors, or with 32-byte
// ones (and the bit instructions that come with them) where the processor
// has them; without either, every line is read by the rules.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if QUORVEL_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace day_scan {
namespace {

constexpr int kDateDigitsMax = 10;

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
TLineRead ReadLineWith(TReader& in, const TScanDay& day, TLine& line) {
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
  if (lineDate != day.Date && lineDate != day.ShortDate) {
    return in.SkipLine() ? TLineRead::kOtherDate : TLineRead::kBlockEnded;
  }
  if (in.AtEnd()) return kCut;
  if (!ScanPrice(in, line.Open) || !SkipField(in) || !SkipField(in) || !ScanPrice(in, line.Close)) {
    return kCut;
  }
  return ScanVolume(in, line.Volume) ? TLineRead::kValues : TLineRead::kBlockEnded;
}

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
#if defined(__SSE2__)
struct TSse2Steps {
  static TMasks Masks(const char* text) {
    TMasks masks;
    for (int chunk = 0; chunk < 3; ++chunk) AddChunk(masks, text, chunk);
    if (masks.Ends == 0) [[unlikely]]
      AddChunk(masks, text, 3);
    return masks;
  }
  static void AddChunk(TMasks& masks, const char* text, int chunk) {
    using TBytes = TNarrowBytes;
    const TBytes::TVector bytes = TBytes::Load(text + TBytes::kWidth * chunk);
    const int shift = TBytes::kWidth * chunk;
    masks.Commas |= TBytes::Bits(TBytes::Equal(bytes, ',')) << shift;
    masks.Ends |= TBytes::Bits(TBytes::Or(TBytes::Equal(bytes, '\r'), TBytes::Equal(bytes, '\n')))
                  << shift;
    masks.Points |= TBytes::Bits(TBytes::Equal(bytes, '.')) << shift;
  }
  // The values of three fields; odd is set when one is not all digits.
  static TValues Convert(TDigitField open, TDigitField close, TDigitField volume, uint64_t& odd) {
    return {DigitsValue(open.Bytes, open.Count, odd), DigitsValue(close.Bytes, close.Count, odd),
            DigitsValue(volume.Bytes, volume.Count, odd)};
  }
};
#endif

#if QUORVEL_WIDE_VECTORS
// With 32-byte vectors: the whole window in two steps.
struct TWideSteps {
  [[gnu::target(QUORVEL_WIDE_TARGET)]] static TMasks Masks(const char* text) {
    // The three share their loads once inlined.
    return {TWideBytes::Equal64(text, ','), TWideBytes::Equal64(text, '\r', '\n'),
            TWideBytes::Equal64(text, '.')};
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

// The change and filters of an ordinary line read ahead.
void PrepareChange(TAheadLine& line) {
  const TWholeLine& values = line.Values;
  line.Traced = LineTraced(values.Open == 0, values.Close == 0, values.Volume == 0);
  if (!line.Traced) return;
  // Prices of at most eight digits are below 2^37, so the product below
  // lies in [2^-31, 2^44]; from 64 up it is a multiple of 2^-57, as 100
  // is. The change is therefore zero or at least 2^-57 in magnitude: well
  // inside the range where the short rounding holds.
  const long double close = static_cast<long double>(values.Close);
  const long double open = static_cast<long double>(values.Open);
  const long double change = StoredNormalValue(close * (100 / open) - 100);
  line.Change = static_cast<double>(change);
  line.Counts = LineCounts(change, values.Volume);
}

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
  // In one loop of their own the divisions of many lines overlap.
  for (std::size_t i = 0; i < count; ++i) {
    if (ahead[i].Traced) PrepareChange(ahead[i]);
  }
  return count;
}

#if defined(__SSE2__)
[[gnu::flatten]] std::size_t ReadAheadSse2(const char* next, const char* end, const TScanDay& day,
                                           TAheadLine* ahead) {
  return ReadAheadWith<TSse2Steps>(next, end, day, ahead);
}
#endif

#if QUORVEL_WIDE_VECTORS
// Everything it calls is compiled into it, with the wider instructions (and
// in both, the line reader's steps are one loop the compiler sees whole).
[[gnu::target(QUORVEL_WIDE_TARGET), gnu::flatten]] std::size_t ReadAheadWide(const char* next,
                                                                             const char* end,
                                                                             const TScanDay& day,
                                                                             TAheadLine* ahead) {
  return ReadAheadWith<TWideSteps>(next, end, day, ahead);
}
#endif

}  // namespace

TLineRead ReadLine(TCursor& in, const TScanDay& day, TLine& line) {
  return ReadLineWith(in, day, line);
}

TLineRead ReadLine(TBlockReader& in, const TScanDay& day, TLine& line) {
  return ReadLineWith(in, day, line);
}

TLineFigures Figures(const TLine& line) {
  TLineFigures figures;
  if (!LineTraced(line.Open.IsZero(), line.Close.IsZero(), line.Volume.IsZero())) return figures;
  figures.Traced = true;
  figures.Change = StoredRealValue(line.Close.Value() * (100 / line.Open.Value()) - 100);
  figures.Counts = line.Volume.IsBig ? LineCounts(figures.Change, line.Volume.Big)
                                     : LineCounts(figures.Change, line.Volume.Whole);
  figures.Volume = line.Volume.Value();
  return figures;
}

std::size_t ReadAhead(const char* next, const char* end, const TScanDay& day, TAheadLine* ahead) {
#if QUORVEL_WIDE_VECTORS
  if (WideVectorsInUse()) return ReadAheadWide(next, end, day, ahead);
#endif
#if defined(__SSE2__)
  return ReadAheadSse2(next, end, day, ahead);
#else
  (void)next, (void)end, (void)day, (void)ahead;
  return 0;
#endif
}

}  // namespace day_scan
