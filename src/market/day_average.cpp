#include "market/day_average.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "market/day_line_scan.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/day_point.h"

namespace {

using namespace day_scan;

constexpr int kCountedMin = 301;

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

// Adds the lines that count among the first count, in their order. Apart
// from the trace calls, so that the sums stay in registers: across a call
// they would go through memory at every line.
long double VolumeOf(const TAheadLine& line) {
  return static_cast<long double>(line.Values.Volume);
}
long double VolumeOf(const TTurnFigures& figures) {
  return figures.Volume;
}
bool Counts(const TAheadLine& line) {
  return line.Counts;
}
bool Counts(const TTurnFigures& figures) {
  return figures.Volume != 0;
}

template <class TLines>
void AddLines(TDaySums& sums, const TLines* lines, std::size_t count) {
  long double changes = sums.Changes;
  long double volumes = sums.Volumes;
  int32_t counted = sums.Counted;
  for (std::size_t i = 0; i < count; ++i) {
    if (!Counts(lines[i])) continue;
    changes += lines[i].Change;
    ++counted;
    volumes += VolumeOf(lines[i]);
  }
  sums = {changes, volumes, counted};
}

void AddLine(TDaySums& sums, long double change, long double volume) {
  sums.Changes += change;
  ++sums.Counted;
  sums.Volumes += volume;
}

// The code trace line: the date, two blanks and the code (the date part
// written once, the code copied in for each line).
class TCodeTrace {
 public:
  explicit TCodeTrace(int32_t date) {
    const std::string datePart = std::to_string(date) + "  ";
    prefix_ = datePart.size();
    std::memcpy(text_.data(), datePart.data(), prefix_);
  }
  std::size_t PrefixLength() const { return prefix_; }
  // code points to at least kCodeMax readable bytes.
  void Write(const char* code, std::size_t length) {
    std::memcpy(text_.data() + prefix_, code, kCodeMax);
    Trace(std::string_view(text_.data(), prefix_ + length));
  }
  // The same line and its '\n' after the first used bytes of text, which
  // grows as needed.
  void Append(std::vector<char>& text, std::size_t& used, const char* code,
              std::size_t length) const {
    constexpr std::size_t kRoom = kPrefixRoom + kCodeMax + 1;
    if (text.size() - used < kRoom) text.resize(std::max<std::size_t>(2 * text.size(), 4096));
    char* to = text.data() + used;
    // Fixed-size moves; the bytes past the line are written over next.
    std::memcpy(to, text_.data(), kPrefixRoom);
    std::memcpy(to + prefix_, code, kCodeMax);
    to[prefix_ + length] = '\n';
    used += prefix_ + length + 1;
  }

 private:
  // A date of up to eleven characters and the two blanks.
  static constexpr std::size_t kPrefixRoom = 16;
  std::size_t prefix_ = 0;
  std::array<char, 48> text_{};
};

// The turns of a scan in place: the Running test before each line, then
// its trace line and its figures.
class TLiveTurns {
 public:
  TLiveTurns(int32_t date, const IMarketProgress& progress) : trace_(date), progress_(progress) {}

  bool Running() { return progress_.Running(); }
  // The lines read ahead, in order while running; returns how many were taken.
  std::size_t TakeAhead(const TAheadLine* lines, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count && progress_.Running()) {
      const TAheadLine& line = lines[taken];
      if (line.Traced) trace_.Write(line.Values.Code, line.Values.CodeLength);
      ++taken;
    }
    AddLines(sums_, lines, taken);
    return taken;
  }
  // A line read by the rules, after its Running test.
  void TakeRuled(const TLine& line) {
    const TLineFigures figures = Figures(line);
    if (!figures.Traced) return;
    trace_.Write(line.Code.data(), line.CodeLength);
    if (figures.Counts) AddLine(sums_, figures.Change, figures.Volume);
  }
  const TDaySums& Sums() const { return sums_; }

 private:
  TCodeTrace trace_;
  TDaySums sums_;
  const IMarketProgress& progress_;
};

// The turns of a scan ahead: every line that would write a trace line is
// kept with its figures, so that the turns can be taken later as in place;
// the sums are taken here.
class TRecordedTurns {
 public:
  TRecordedTurns(TDayRecording& recording, int32_t date, const std::atomic<bool>& cancelled,
                 std::size_t maxTurns)
      : recording_(recording), trace_(date), cancelled_(cancelled), maxTurns_(maxTurns) {
    recording_.Turns.clear();
    recording_.Figures.clear();
    recording_.TextLength = 0;
    recording_.CodeWithLineFeed = false;
    recording_.ReadFailed = false;
    recording_.Sums = {};
  }

  bool Running() {
    begun_ = true;
    return Going();
  }
  std::size_t TakeAhead(const TAheadLine* lines, std::size_t count) {
    if (!Going()) return 0;
    for (std::size_t i = 0; i < count; ++i) {
      const TAheadLine& line = lines[i];
      begun_ = true;
      if (line.Traced)
        Keep(line.Values.Code, line.Values.CodeLength,
             {line.Change, line.Counts ? static_cast<double>(line.Values.Volume) : 0});
    }
    AddLines(recording_.Sums, lines, count);
    return count;
  }
  void TakeRuled(const TLine& line) {
    const TLineFigures figures = Figures(line);
    if (!figures.Traced) return;
    // A 6-byte real's value lies well inside a double's range and has 40
    // significant bits, so the doubles hold the figures exactly.
    Keep(line.Code.data(), line.CodeLength,
         {static_cast<double>(figures.Change),
          figures.Counts ? static_cast<double>(figures.Volume) : 0});
    // Only a code read by the rules can hold a line feed: an ordinary
    // line's first line end comes after its commas.
    if (std::memchr(line.Code.data(), '\n', line.CodeLength)) recording_.CodeWithLineFeed = true;
    if (figures.Counts) AddLine(recording_.Sums, figures.Change, figures.Volume);
  }
  // True when the whole text was scanned.
  bool Finish() {
    recording_.LinesAfterLastTurn = begun_;
    // Formatting a real costs the thread that takes the turns a
    // microsecond a day: the count line of the whole day is made here.
    recording_.CountLine = CountText(recording_.Sums.Counted);
    return Going();
  }

 private:
  bool Going() const {
    return !cancelled_.load(std::memory_order_relaxed) && recording_.Turns.size() <= maxTurns_;
  }
  void Keep(const char* code, std::size_t length, const TTurnFigures& figures) {
    recording_.Turns.push_back({static_cast<uint8_t>(length)});
    recording_.Figures.push_back(figures);
    trace_.Append(recording_.Text, recording_.TextLength, code, length);
    begun_ = false;
  }

  TDayRecording& recording_;
  const TCodeTrace trace_;
  const std::atomic<bool>& cancelled_;
  const std::size_t maxTurns_;
  bool begun_ = false;  // a line was begun since the last turn
};

// One day's scan. Ordinary lines are read ahead in batches and their
// changes computed in one loop, where the divisions of many lines overlap:
// taken line by line, each line's sums would wait for its division, and
// the divisions alone would cost more than the rest of the work. Every line
// still takes its turn in order (the Running test before it, its trace
// line, the sums), exactly as when it is read at that turn.
template <class TTurns>
class TDayScan {
 public:
  // byRules: every line read by the character rules, none ahead.
  TDayScan(IDayText& text, int32_t date, TTurns& turns, bool byRules = false)
      : cursor_(text), day_(date), turns_(turns), byRules_(byRules) {}

  // The whole text, or up to the line before which the turns stopped; true
  // when they stopped.
  bool Run() {
    for (;;) {
      const std::size_t ahead =
          byRules_ ? 0 : ReadAhead(cursor_.Next(), cursor_.End(), day_, ahead_.data());
      const std::size_t taken = turns_.TakeAhead(ahead_.data(), ahead);
      if (taken > 0) cursor_.Advance(ahead_[taken - 1].After);
      if (taken < ahead) return true;
      if (ahead == kAhead) continue;
      // A line for the character rules, or the last ones of a block.
      if (cursor_.AtEnd()) return false;
      if (!turns_.Running()) return true;
      if (ReadByRules() == TLineRead::kTextEnded) return false;
    }
  }

 private:
  TLineRead ReadByRules() {
    // Within the block as far as a record may reach; beyond that the
    // cursor reads it, and ends the text at the bound.
    const char* next = cursor_.Next();
    const std::size_t inBlock = static_cast<std::size_t>(cursor_.End() - next);
    TBlockReader block(next, next + std::min(inBlock, kMaxRecord));
    TLineRead read = ReadLine(block, day_, line_);
    if (read == TLineRead::kBlockEnded) {
      cursor_.BeginRecord();
      read = ReadLine(cursor_, day_, line_);
      cursor_.EndRecord();
    } else {
      cursor_.Advance(block.Next());
    }
    if (read == TLineRead::kValues) turns_.TakeRuled(line_);
    return read;
  }

  TCursor cursor_;
  const TScanDay day_;
  TTurns& turns_;
  const bool byRules_;
  TLine line_;
  std::array<TAheadLine, kAhead> ahead_;
};

// The steps after the lines: the count trace line, the figures of a whole
// day with enough companies, "Done!".
// countLine, when given, is CountText of the count.
TDayEnd FinishDay(TDayEnd end, const TDaySums& sums, TDayPoint& point, int16_t& result,
                  const std::string* countLine = nullptr) {
  const int32_t count = sums.Counted;
  Trace(countLine ? *countLine : CountText(count));
  result = 1;
  if (end == TDayEnd::kWhole && count >= kCountedMin) {
    result = 0;
    point.R2 = sums.Changes / count;
    point.R3 = sums.Volumes / count;
  }
  Trace("Done!");
  return end;
}

TDayEnd AverageDayWith(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                       const IMarketProgress& progress, bool byRules) {
  result = 0;
  TLiveTurns turns(date, progress);
  bool stopped = false;
  {
    TDayScan<TLiveTurns> scan(text, date, turns, byRules);
    stopped = scan.Run();
  }
  const TDayEnd end = stopped              ? TDayEnd::kStopped
                      : text.Result() != 0 ? TDayEnd::kReadFailed
                                           : TDayEnd::kWhole;
  return FinishDay(end, turns.Sums(), point, result);
}

}  // namespace

TDayEnd AverageDay(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                   const IMarketProgress& progress) {
  return AverageDayWith(text, date, point, result, progress, false);
}

TDayEnd AverageDayByRules(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                          const IMarketProgress& progress) {
  return AverageDayWith(text, date, point, result, progress, true);
}

TDayEnd AverageDay(TTextFile& file, int32_t date, TDayPoint& point, int16_t& result,
                   const IMarketProgress& progress) {
  TFileText text(file);
  return AverageDay(text, date, point, result, progress);
}

bool RecordDay(IDayText& text, int32_t date, TDayRecording& recording,
               const std::atomic<bool>& cancelled, std::size_t maxTurns) {
  TRecordedTurns turns(recording, date, cancelled, maxTurns);
  {
    TDayScan<TRecordedTurns> scan(text, date, turns);
    scan.Run();
  }
  recording.ReadFailed = text.Result() != 0;
  return turns.Finish();
}

bool RecordDay(TTextFile& file, int32_t date, TDayRecording& recording,
               const std::atomic<bool>& cancelled, std::size_t maxTurns) {
  TFileText text(file);
  return RecordDay(text, date, recording, cancelled, maxTurns);
}

TDayEnd AverageRecordedDay(const TDayRecording& recording, int32_t date, TDayPoint& point,
                           int16_t& result, const IMarketProgress& progress) {
  result = 0;
  // One test before each turn; the first that fails ends the lines there.
  // Where Running only reads a flag, the tests read it without a call.
  const bool* const flag = progress.RunningFlag();
  auto running = [&progress, flag] { return flag ? *flag : progress.Running(); };
  const std::size_t prefix = TCodeTrace(date).PrefixLength();
  const std::vector<TDayTurn>& turns = recording.Turns;
  const char* const text = recording.Text.data();
  std::size_t taken = 0;
  std::size_t bytes = 0;  // of the lines taken
  if (TraceTakesLinesTogether() && !recording.CodeWithLineFeed) {
    // Nothing can happen between two lines then, so the tests before the
    // lines are made first and the lines that pass go out together.
    while (taken < turns.size() && running()) {
      bytes += prefix + turns[taken].CodeLength + 1;
      ++taken;
    }
    TraceLines(std::string_view(text, bytes), taken);
  } else {
    while (taken < turns.size() && running()) {
      const std::size_t length = prefix + turns[taken].CodeLength;
      Trace(std::string_view(text + bytes, length));
      bytes += length + 1;
      ++taken;
    }
  }
  if (taken == turns.size() && (!recording.LinesAfterLastTurn || running())) {
    const TDayEnd end = recording.ReadFailed ? TDayEnd::kReadFailed : TDayEnd::kWhole;
    return FinishDay(end, recording.Sums, point, result, &recording.CountLine);
  }
  if (taken == turns.size())
    return FinishDay(TDayEnd::kStopped, recording.Sums, point, result, &recording.CountLine);
  // Stopped in the middle: the count of the lines taken.
  TDaySums sums;
  AddLines(sums, recording.Figures.data(), taken);
  return FinishDay(TDayEnd::kStopped, sums, point, result);
}

void TDayRecording::Reserve(std::size_t turns) {
  Turns.reserve(turns);
  Figures.reserve(turns);
  // Most trace lines of a day are a date, two blanks and a code of a few
  // characters.
  if (Text.size() < 24 * turns) Text.resize(24 * turns);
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
