// The day average over any text: the fast paths (whole blocks, with the
// widest and the portable vector steps), the character rules alone (a byte
// a block) and the scan ahead with its turns taken later must agree byte for
// byte: trace lines, the point's figures, the result and the number of
// Running tests, wherever Stop comes, whether the sink takes lines one by
// one or together.
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "market/day_average.h"
#include "market/market_fixture.h"
#include "platform/cpu_features.h"
#include "store/day_point.h"
#include "support/recording_trace.h"

namespace {

struct TRun {
  std::vector<std::string> Trace;
  std::vector<uint8_t> Point;
  int16_t Result = -9;
};

template <class TAverage>
TRun Run(std::size_t stopLine, TAverage average, bool together = false) {
  TRecordingTrace trace;
  trace.LinesTogether = together;
  TStopAtLine progress(trace, stopLine);
  TDayPoint point(7, 7, 7, 7);
  TRun run;
  average(point, run.Result, progress);
  run.Trace = trace.Lines;
  for (const Real48* r : {&point.R1, &point.R2, &point.R3, &point.R4}) {
    const std::array<uint8_t, 6> bytes = r->Bytes();
    run.Point.insert(run.Point.end(), bytes.begin(), bytes.end());
  }
  return run;
}

void Same(const TRun& a, const TRun& b) {
  FUZZ_CHECK(a.Trace == b.Trace);
  FUZZ_CHECK(a.Point == b.Point);
  FUZZ_CHECK(a.Result == b.Result);
}

// Lines that make the day count when the fuzzer asks for them, so that the
// figures are compared too.
std::string Counted(int32_t date) {
  return DayFile(date, 301, "10.5", "11.25", 900, 13);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const uint8_t flags = input.Byte();
  const int32_t date = (flags & 1) ? 970102 : 19970102;
  // Stop at so many traced lines, or never.
  const uint16_t stop = input.Word();
  const std::size_t stopLine = (flags & 2) ? stop : TStopAtLine::kNever;
  const std::size_t chunk = 1 + input.Byte() % 97;
  std::string text = input.Rest();
  if (flags & 4) text = Counted(date) + text;

  const TRun rules = Run(stopLine, [&](TDayPoint& point, int16_t& result, auto& progress) {
    TChunkedText whole(text, text.size() + 1);
    AverageDayByRules(whole, date, point, result, progress);
  });
  // A byte a block, no line is read the fast way either.
  Same(Run(stopLine,
           [&](TDayPoint& point, int16_t& result, auto& progress) {
             TChunkedText bytes(text, 1);
             AverageDay(bytes, date, point, result, progress);
           }),
       rules);
  for (TVectorPath path : {TVectorPath::kWidest, TVectorPath::kSse2}) {
    SetVectorPath(path);
    for (std::size_t blocks : {text.size() + 1, chunk}) {
      Same(Run(stopLine,
               [&](TDayPoint& point, int16_t& result, auto& progress) {
                 TChunkedText text_(text, blocks);
                 AverageDay(text_, date, point, result, progress);
               }),
           rules);
    }
    TDayRecording recording;
    std::atomic<bool> cancelled{false};
    TChunkedText whole(text, text.size() + 1);
    FUZZ_CHECK(RecordDay(whole, date, recording, cancelled, 1 << 20));
    // Lines taken together let a Stop through only after all of them.
    for (bool together : {false, true}) {
      if (together && stopLine != 0 && stopLine != TStopAtLine::kNever) continue;
      Same(Run(
               stopLine,
               [&](TDayPoint& point, int16_t& result, auto& progress) {
                 AverageRecordedDay(recording, date, point, result, progress);
               },
               together),
           rules);
    }
  }
  SetVectorPath(TVectorPath::kWidest);
  return 0;
}
