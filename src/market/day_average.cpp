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

template <class TLines>
void AddLines(TDaySums& sums, const TLines* lines, std::size_t count) {
  long double changes = sums.Changes;
  long double volumes = sums.Volumes;
  int32_t counted = sums.Counted;
  for (std::size_t i = 0; i < count; ++i) {
    if (!lines[i].Counts) continue;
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
  // code points to at least kCodeMax readable bytes.
  void Write(const char* code, std::size_t length) {
    std::memcpy(text_.data() + prefix_, code, kCodeMax);
    Trace(std::string_view(text_.data(), prefix_ + length));
  }

 private:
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
// kept with its figures and the number of Running tests up to it, so that
// the turns can be taken later exactly as in place; the sums are taken here.
class TRecordedTurns {
 public:
  TRecordedTurns(TDayRecording& recording, const std::atomic<bool>& cancelled, std::size_t maxTurns)
      : recording_(recording), cancelled_(cancelled), maxTurns_(maxTurns) {
    recording_.Turns.clear();
    recording_.Figures.clear();
    recording_.Sums = {};
  }

  bool Running() {
    ++tests_;
    return Going();
  }
  std::size_t TakeAhead(const TAheadLine* lines, std::size_t count) {
    if (!Going()) return 0;
    for (std::size_t i = 0; i < count; ++i) {
      const TAheadLine& line = lines[i];
      ++tests_;
      if (line.Traced)
        Keep(line.Values.Code, line.Values.CodeLength,
             {line.Change, static_cast<double>(line.Values.Volume), line.Counts});
    }
    AddLines(recording_.Sums, lines, count);
    return count;
  }
  void TakeRuled(const TLine& line) {
    const TLineFigures figures = Figures(line);
    if (!figures.Traced) return;
    // A 6-byte real's value lies well inside a double's range and has 40
    // significant bits, so the doubles hold the figures exactly.
    Keep(
        line.Code.data(), line.CodeLength,
        {static_cast<double>(figures.Change), static_cast<double>(figures.Volume), figures.Counts});
    if (figures.Counts) AddLine(recording_.Sums, figures.Change, figures.Volume);
  }
  // True when the whole text was scanned.
  bool Finish() {
    recording_.TrailingTests = tests_;
    return Going();
  }

 private:
  bool Going() const {
    return !cancelled_.load(std::memory_order_relaxed) && recording_.Turns.size() <= maxTurns_;
  }
  void Keep(const char* code, std::size_t length, const TTurnFigures& figures) {
    TDayTurn& turn = recording_.Turns.emplace_back();
    std::memcpy(turn.Code.data(), code, turn.Code.size());
    turn.CodeLength = static_cast<uint8_t>(length);
    turn.Tests = tests_;
    recording_.Figures.push_back(figures);
    tests_ = 0;
  }

  TDayRecording& recording_;
  const std::atomic<bool>& cancelled_;
  const std::size_t maxTurns_;
  uint32_t tests_ = 0;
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

  // The whole text, or up to the line before which the turns stopped.
  void Run() {
    for (;;) {
      const std::size_t ahead =
          byRules_ ? 0 : ReadAhead(cursor_.Next(), cursor_.End(), day_, ahead_.data());
      const std::size_t taken = turns_.TakeAhead(ahead_.data(), ahead);
      if (taken > 0) cursor_.Advance(ahead_[taken - 1].After);
      if (taken < ahead) break;
      if (ahead == kAhead) continue;
      // A line for the character rules, or the last ones of a block.
      if (cursor_.AtEnd() || !turns_.Running()) break;
      if (ReadByRules() == TLineRead::kTextEnded) break;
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

// The steps after the lines: the count trace line, the figures of a day
// with enough companies, "Done!".
void FinishDay(const TDaySums& sums, TDayPoint& point, int16_t& result) {
  const int32_t count = sums.Counted;
  Trace(CountText(count));
  result = 1;
  if (count >= kCountedMin) {
    result = 0;
    point.R2 = sums.Changes / count;
    point.R3 = sums.Volumes / count;
  }
  Trace("Done!");
}

void AverageDayWith(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                    const IMarketProgress& progress, bool byRules) {
  result = 0;
  TLiveTurns turns(date, progress);
  {
    TDayScan<TLiveTurns> scan(text, date, turns, byRules);
    scan.Run();
  }
  FinishDay(turns.Sums(), point, result);
}

}  // namespace

void AverageDay(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                const IMarketProgress& progress) {
  AverageDayWith(text, date, point, result, progress, false);
}

void AverageDayByRules(IDayText& text, int32_t date, TDayPoint& point, int16_t& result,
                       const IMarketProgress& progress) {
  AverageDayWith(text, date, point, result, progress, true);
}

void AverageDay(TTextFile& file, int32_t date, TDayPoint& point, int16_t& result,
                const IMarketProgress& progress) {
  TFileText text(file);
  AverageDay(text, date, point, result, progress);
}

bool RecordDay(IDayText& text, int32_t date, TDayRecording& recording,
               const std::atomic<bool>& cancelled, std::size_t maxTurns) {
  TRecordedTurns turns(recording, cancelled, maxTurns);
  {
    TDayScan<TRecordedTurns> scan(text, date, turns);
    scan.Run();
  }
  return turns.Finish();
}

bool RecordDay(TTextFile& file, int32_t date, TDayRecording& recording,
               const std::atomic<bool>& cancelled, std::size_t maxTurns) {
  TFileText text(file);
  return RecordDay(text, date, recording, cancelled, maxTurns);
}

void AverageRecordedDay(const TDayRecording& recording, int32_t date, TDayPoint& point,
                        int16_t& result, const IMarketProgress& progress) {
  result = 0;
  // Each test is one line's; the first that fails ends the lines there.
  auto tests = [&progress](uint32_t count) {
    for (; count > 0; --count) {
      if (!progress.Running()) return false;
    }
    return true;
  };
  TCodeTrace trace(date);
  const std::vector<TDayTurn>& turns = recording.Turns;
  std::size_t taken = 0;
  while (taken < turns.size() && tests(turns[taken].Tests)) {
    trace.Write(turns[taken].Code.data(), turns[taken].CodeLength);
    ++taken;
  }
  TDaySums sums = recording.Sums;
  if (taken == turns.size()) {
    tests(recording.TrailingTests);
  } else {
    // Stopped in the middle: the sums of the lines taken.
    sums = {};
    AddLines(sums, recording.Figures.data(), taken);
  }
  FinishDay(sums, point, result);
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
