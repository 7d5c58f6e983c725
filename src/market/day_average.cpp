#include "market/day_average.h"

#include <array>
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
  // it, or a bare LF.
  void SkipLine() {
    for (;;) {
      int c = Get();
      if (c == kEnd || c == '\n') return;
      if (c == '\r') {
        if (Peek() == '\n') ++next_;
        return;
      }
    }
  }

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

// A number built as value * 10 + (character code - 48), held as a 6-byte real
// after every step. Integers stay exact in the format up to 2^40, so the
// steps are taken in integers while no rounding can arise.
class TStoredNumber {
 public:
  void Add(int code) {
    constexpr int64_t kExactLimit = int64_t{1} << 35;  // * 10 + 207 stays below 2^39
    if (!rounded_) {
      if (exact_ < kExactLimit && exact_ > -kExactLimit) {
        exact_ = exact_ * 10 + (code - 48);
        return;
      }
      rounded_ = true;
      value_ = static_cast<long double>(exact_);
    }
    value_ = StoredRealValue(value_ * 10 + (code - 48));
  }
  // The number times a power of ten, stored again.
  long double Times(int factor) const {
    if (!rounded_) {
      constexpr int64_t kExact = int64_t{1} << 40;
      int64_t product = exact_ * factor;
      if (product < kExact && product > -kExact) return static_cast<long double>(product);
      return StoredRealValue(static_cast<long double>(product));
    }
    return StoredRealValue(value_ * factor);
  }

 private:
  int64_t exact_ = 0;
  long double value_ = 0;
  bool rounded_ = false;
};

// Rule P: a price in thousandths, cut after the third decimal. False when the
// text ends inside the field.
bool ScanPrice(TCursor& cursor, long double& price) {
  TStoredNumber value;
  int divisor = 1000;
  int c = cursor.Get();
  while (c != '.' && c != ',') {
    if (c == kEnd) return false;
    value.Add(c);
    c = cursor.Get();
  }
  if (c == '.') {
    int decimals = 0;
    for (;;) {
      c = cursor.Get();
      if (c == kEnd) return false;
      if (c == ',') break;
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
bool SkipField(TCursor& cursor) {
  for (;;) {
    int c = cursor.Get();
    if (c == ',') return true;
    if (c == kEnd) return false;
  }
}

// Rule V: the digits of field 7 up to the line end, which is passed over.
long double ScanVolume(TCursor& cursor) {
  TStoredNumber value;
  for (;;) {
    int c = cursor.Get();
    if (c == kEnd || c == '\n') break;
    if (c == '\r') {
      if (cursor.Peek() == '\n') cursor.Get();
      break;
    }
    if (c >= '0' && c <= '9') value.Add(c);
  }
  return value.Times(1);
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

}  // namespace

void AverageDay(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                const IMarketProgress& progress) {
  result = 0;
  long double sumOfChanges = 0;
  long double sumOfVolumes = 0;
  // A count held as a 6-byte real is an exact integer at any size it reaches.
  int32_t count = 0;
  const int32_t shortDate = date % 1000000;

  std::string line = std::to_string(date) + "  ";
  const std::size_t prefix = line.size();
  std::string code;
  code.reserve(kCodeMax);
  {
    TCursor cursor(text);
    while (!cursor.AtEnd() && progress.Running()) {
      // Rule C: the code, up to the first comma.
      code.clear();
      for (;;) {
        int c = cursor.Get();
        if (c == kEnd || c == ',') break;
        if (code.size() < kCodeMax) code.push_back(static_cast<char>(c));
      }
      // Rule D: the digits of the date field.
      int64_t lineDate = 0;
      int digits = 0;
      for (;;) {
        int c = cursor.Get();
        if (c == kEnd || c == ',') break;
        if (c >= '0' && c <= '9' && digits < kDateDigitsMax) {
          lineDate = lineDate * 10 + (c - '0');
          ++digits;
        }
      }
      if (lineDate > INT32_MAX) lineDate = 0;
      if (lineDate != date && lineDate != shortDate) {
        cursor.SkipLine();
        continue;
      }
      if (cursor.AtEnd()) break;

      long double open = 0;
      long double close = 0;
      if (!ScanPrice(cursor, open) || !SkipField(cursor) || !SkipField(cursor) ||
          !ScanPrice(cursor, close)) {
        break;  // cut short by the end of the text
      }
      long double volume = ScanVolume(cursor);
      if (close == 0 || open == 0 || volume == 0) continue;

      line.resize(prefix);
      line += code;
      Trace(line);

      long double change = StoredRealValue(close * (100 / open) - 100);
      if (change <= 100 && change >= -100 && volume > 0 && volume < 100000000) {
        sumOfChanges += change;
        ++count;
        sumOfVolumes += volume;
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
