#include "market/day_average.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "market/market_fixture.h"
#include "platform/cpu_features.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/day_point.h"

namespace {

constexpr int32_t kDate = 19970102;

struct TDayRun {
  TDayPoint Point{7, 7, 7, 7};
  int16_t Result = -9;
  TDayEnd End = TDayEnd::kWhole;
  std::vector<std::string> Trace;
};

TDayRun Average(const std::string& text, int32_t date = kDate) {
  TTextFile file;
  file.OpenText(text);
  TRecordingTrace trace;
  TFakeProgress progress;
  TDayRun run;
  AverageDay(file, date, run.Point, run.Result, progress);
  run.Trace = trace.Lines;
  return run;
}

TDayRun AverageBlocks(IDayText& text, bool byRules = false) {
  TRecordingTrace trace;
  TFakeProgress progress;
  TDayRun run;
  if (byRules)
    run.End = AverageDayByRules(text, kDate, run.Point, run.Result, progress);
  else
    run.End = AverageDay(text, kDate, run.Point, run.Result, progress);
  run.Trace = trace.Lines;
  return run;
}

std::vector<uint8_t> PointBytes(const TDayPoint& p) {
  std::vector<uint8_t> bytes;
  for (const Real48* r : {&p.R1, &p.R2, &p.R3, &p.R4}) {
    const std::array<uint8_t, 6> real = r->Bytes();
    bytes.insert(bytes.end(), real.begin(), real.end());
  }
  return bytes;
}

TEST(AverageDay, GivesFiguresOnlyForMoreThan300Companies) {
  TDayRun few = Average(DayFile(kDate, 300, "2", "3.000", 1000, 1));
  EXPECT_EQ(few.Result, 1);
  EXPECT_EQ(PointBytes(few.Point), PointBytes(TDayPoint(7, 7, 7, 7)));
  ASSERT_EQ(few.Trace.size(), 302u);
  EXPECT_EQ(few.Trace[0], "19970102  C0000");
  EXPECT_EQ(few.Trace[300], " 3.00000000000000E+0002");
  EXPECT_EQ(few.Trace[301], "Done!");

  // Volumes 1000..1300: a mean of 1150; every change is +50 per cent.
  TDayRun enough = Average(DayFile(kDate, 301, "2", "3.000", 1000, 1));
  EXPECT_EQ(enough.Result, 0);
  EXPECT_EQ(PointBytes(enough.Point), PointBytes(TDayPoint(7, 50, 1150, 7)));
  EXPECT_EQ(enough.Trace[301], " 3.01000000000000E+0002");
}

TEST(AverageDay, FiltersTheLinesItTracesAndCounts) {
  struct TCase {
    const char* name;
    std::string line;
    bool traced;
    bool counted;
  };
  const TCase cases[] = {
      {"close twice the open: +100", CompanyLine("ABC", "19970102", "2", "4", "10"), true, true},
      {"close half the open: -50", CompanyLine("ABC", "19970102", "2", "1", "10"), true, true},
      {"+150 per cent", CompanyLine("ABC", "19970102", "2", "5", "10"), true, false},
      {"just over +100", CompanyLine("ABC", "19970102", "1", "2.001", "10"), true, false},
      {"volume 99999999", CompanyLine("ABC", "19970102", "2", "3", "99999999"), true, true},
      {"volume 1", CompanyLine("ABC", "19970102", "2", "3", "1"), true, true},
      {"volume 1e8", CompanyLine("ABC", "19970102", "2", "3", "100000000"), true, false},
      {"open 0", CompanyLine("ABC", "19970102", "0", "3", "10"), false, false},
      {"close 0", CompanyLine("ABC", "19970102", "2", "0.000", "10"), false, false},
      {"no volume", CompanyLine("ABC", "19970102", "2", "3", ""), false, false},
      {"six-digit date", CompanyLine("ABC", "970102", "2", "3", "10"), true, true},
      {"date with separators", CompanyLine("ABC", "97/01/02", "2", "3", "10"), true, true},
      {"another day", CompanyLine("ABC", "19970103", "2", "3", "10"), false, false},
      // Numbers far beyond any price are held as 6-byte reals all the way:
      // a huge volume is not counted, a huge open gives a change of -100.
      {"volume of 30 digits",
       CompanyLine("ABC", "19970102", "2", "3", "123456789012345678901234567890"), true, false},
      {"open of 30 digits",
       CompanyLine("ABC", "19970102", "123456789012345678901234567890", "3", "10"), true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDayRun run = Average(c.line);
    std::vector<std::string> expected;
    if (c.traced) expected.push_back("19970102  ABC");
    expected.push_back(CountText(c.counted ? 1 : 0));
    expected.push_back("Done!");
    EXPECT_EQ(run.Trace, expected);
    EXPECT_EQ(run.Result, 1);
  }
}

TEST(AverageDay, PricesAreThousandthsCutAfterTheThirdDecimal) {
  // Each pair is a change of exactly +100 per cent only when both prices are
  // read as the documented thousandths.
  const std::pair<const char*, const char*> prices[] = {
      {"17", "34"},      {"17.5", "35"},      {"17.50", "35.0"},      {"17.500", "35"},
      {"17.5004", "35"}, {"17.505", "35.01"}, {"17.5059", "35.0109"},
  };
  for (const auto& [open, close] : prices) {
    SCOPED_TRACE(std::string(open) + " / " + close);
    TDayRun run = Average(DayFile(kDate, 301, open, close));
    EXPECT_EQ(run.Result, 0);
    EXPECT_EQ(PointBytes(run.Point), PointBytes(TDayPoint(7, 100, 1000, 7)));
  }
}

TEST(AverageDay, TakesEveryDigitOfTheVolumeFieldUpToTheLineEnd) {
  std::string text;
  for (int i = 0; i < 301; ++i)
    text += CompanyLine("C" + std::to_string(i), "19970102", "2", "3", "4567.5");
  EXPECT_EQ(PointBytes(Average(text).Point), PointBytes(TDayPoint(7, 50, 45675, 7)));
}

TEST(AverageDay, ScansLinesByTheirCommasAndEndsAtTheEndOfTheText) {
  struct TCase {
    const char* name;
    std::string text;
    std::vector<std::string> codes;  // traced, in order
    int counted;
  };
  const std::string a = CompanyLine("A", "19970102", "2", "3", "10");
  const TCase cases[] = {
      {"CR LF, bare LF, CR and no line end",
       a + CompanyLine("B", "19970102", "2", "3", "10", "\n") +
           CompanyLine("C", "19970102", "2", "3", "10", "\r") +
           CompanyLine("D", "19970102", "2", "3", "10", ""),
       {"A", "B", "C", "D"},
       4},
      // Without its last fields the line runs on into the next one: the
      // close becomes the next line's date, far beyond +100 per cent.
      {"missing commas",
       "A,19970102,2,2,2\r\n" + CompanyLine("B", "19970102", "2", "3", "10"),
       {"A"},
       0},
      {"a blank line is read into the next code", a + "\r\n" + a, {"A", "\r\nA"}, 2},
      {"code cut to 10",
       CompanyLine("ABCDEFGHIJKL", "19970102", "2", "3", "10"),
       {"ABCDEFGHIJ"},
       1},
      {"Ctrl-Z ends the text", a + "\x1a" + a, {"A"}, 1},
      {"cut inside field 4", a + "B,19970102,2,2", {"A"}, 1},
      {"cut after the date", a + "B,19970102,", {"A"}, 1},
      {"cut inside field 6", a + "B,19970102,2,2,2,3", {"A"}, 1},
      {"empty", "", {}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDayRun run = Average(c.text);
    std::vector<std::string> expected;
    for (const std::string& code : c.codes) expected.push_back("19970102  " + code);
    expected.push_back(CountText(c.counted));
    expected.push_back("Done!");
    EXPECT_EQ(run.Trace, expected);
    EXPECT_EQ(run.Result, 1);
    EXPECT_EQ(PointBytes(run.Point), PointBytes(TDayPoint(7, 7, 7, 7)));
  }
}

// Both ways of finding an ordinary line's delimiters (the wide one only
// where the processor has it) must read lines as the character rules do.
class AverageDayScan : public testing::TestWithParam<TVectorPath> {
 protected:
  void SetUp() override { SetVectorPath(GetParam()); }
  void TearDown() override { SetVectorPath(TVectorPath::kWidest); }
};

INSTANTIATE_TEST_SUITE_P(Scans, AverageDayScan,
                         testing::Values(TVectorPath::kWidest, TVectorPath::kSse2),
                         [](const testing::TestParamInfo<TVectorPath>& info) {
                           return info.param == TVectorPath::kWidest ? "Widest" : "Sse2";
                         });

TEST_P(AverageDayScan, GivesTheSameFiguresWhateverTheBlocksTheTextComesIn) {
  std::string text = DayFile(kDate, 280, "12.345", "12.9", 500, 7) +
                     CompanyLine("SIX", "970102", "1.5", "1.6", "12", "\n") + "\r\n" +
                     CompanyLine("WIDE", "19970102", "3", "9", "5") +
                     DayFile(kDate, 30, "0.5", "0.499", 77, 3) +
                     CompanyLine("LAST", "19970102", "2", "3", "10", "") + "\x1a" +
                     CompanyLine("AFTER", "19970102", "2", "3", "10");
  TDayRun whole = Average(text);
  ASSERT_EQ(whole.Result, 0);
  for (std::size_t chunk : {1, 2, 3, 5, 64, 100000}) {
    SCOPED_TRACE(chunk);
    TChunkedText blocks(text, chunk);
    TDayRun run = AverageBlocks(blocks);
    EXPECT_EQ(run.Result, whole.Result);
    EXPECT_EQ(PointBytes(run.Point), PointBytes(whole.Point));
    EXPECT_EQ(run.Trace, whole.Trace);
  }
}

// Lines of every shape: mostly ordinary ones, with fields that are long,
// empty, hold other characters or line ends, of this day or another; after
// 301 plain lines, so that the day has figures.
std::string RandomDay(uint32_t seed) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto digits = [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char>('0' + pick(10)));
    return text;
  };
  const char odd[] = {',', '.', '\r', '\n', ' ', 'A', '/', ':', '-', '\xe9', '\t'};
  auto spoil = [&](std::string field) {
    if (pick(12) == 0)
      field.insert(static_cast<std::size_t>(pick(static_cast<int>(field.size()) + 1)), 1,
                   odd[pick(11)]);
    return field;
  };
  auto price = [&] {
    std::string text = digits(pick(10) == 0 ? pick(12) : 1 + pick(3));
    if (pick(3) != 0) text += "." + digits(pick(6));
    return spoil(text);
  };
  const char* dates[] = {"19970102", "970102", "19970103", "97/01/02", "", "0019970102"};
  // Enough companies kept for the day's figures, which then hold every
  // line's values.
  std::string text = DayFile(kDate, 301, "10.5", "11.25", 900, 13);
  for (int line = 0; line < 700; ++line) {
    text += spoil("C" + digits(pick(14))) + "," + spoil(dates[pick(10) < 7 ? pick(2) : pick(6)]) +
            "," + price() + "," + price() + "," + price() + "," + price() + "," +
            spoil(digits(pick(10) == 0 ? pick(16) : 1 + pick(8)));
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", ""};
    text += ends[pick(6)];
  }
  return text;
}

// Ordinary lines of every length from 30 to 90 characters (a long code
// pads them), so that line ends fall on every byte of the fast reader's
// window and beyond it; some with prices of eight characters and volumes of
// nine to thirteen digits.
std::string LengthSweepDay() {
  std::string text;
  const char* opens[] = {"12.5", "1234.567", "12345678", "0.5", "7"};
  const char* volumes[] = {"1500", "123456789", "1234567890123", "99999999"};
  for (int pad = 0; pad <= 60; ++pad) {
    for (int variant = 0; variant < 4; ++variant) {
      text += CompanyLine("C" + std::string(static_cast<std::size_t>(pad), 'X'), "19970102",
                          opens[(pad + variant) % 5], "13.25", volumes[variant],
                          variant == 3 ? "\n" : "\r\n");
    }
  }
  return text;
}

TEST_P(AverageDayScan, ReadsLinesOfEveryShapeAsTheCharacterRulesDo) {
  for (uint32_t seed = 0; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    const std::string text = seed == 0 ? LengthSweepDay() : RandomDay(seed);
    TDayRun whole = Average(text);
    if (seed != 0) {
      EXPECT_EQ(whole.Result, 0);
    }
    // The rules alone, and one byte at a time (no line ever lies whole in
    // a block, so none is read ahead).
    TChunkedText wholeText(text, text.size() + 1);
    TChunkedText bytes(text, 1);
    for (TDayRun slow : {AverageBlocks(wholeText, true), AverageBlocks(bytes)}) {
      EXPECT_EQ(whole.Result, slow.Result);
      EXPECT_EQ(PointBytes(whole.Point), PointBytes(slow.Point));
      EXPECT_EQ(whole.Trace, slow.Trace);
    }
  }
}

// A day scanned ahead and its turns taken afterwards must be the day
// scanned in place: the same trace lines, figures, result and end, wherever
// Stop comes, whether the sink takes lines one by one or together (lines
// taken together let a Stop through only after all of them, so there the
// stops that come mid-day are not compared).
TEST(AverageDay, ADayScannedAheadTakesItsTurnsAsInPlace) {
  std::vector<std::string> texts = {LengthSweepDay(), DayFile(kDate, 302, "2", "3", 1000, 1) +
                                                          "X,19970102,2,2,2,3,9\r\nY,199701"};
  for (uint32_t seed = 1; seed <= 8; ++seed) texts.push_back(RandomDay(seed));
  for (std::size_t t = 0; t < texts.size(); ++t) {
    // Stops at the last traced lines too: the lines after them decide
    // whether the day ended whole.
    const std::size_t traced = Average(texts[t]).Trace.size() - 2;
    for (std::size_t stopLine :
         {TStopAtLine::kNever, std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{150},
          std::size_t{301}, std::size_t{650}, traced - 1, traced}) {
      SCOPED_TRACE(testing::Message() << "text " << t << ", stop at line " << stopLine);
      auto run = [&](auto average, bool together = false) {
        TRecordingTrace trace;
        trace.LinesTogether = together;
        TStopAtLine progress(trace, stopLine);
        TDayRun result;
        result.End = average(result.Point, result.Result, progress);
        result.Trace = trace.Lines;
        return result;
      };
      const TDayRun inPlace = run([&](TDayPoint& point, int16_t& result, auto& progress) {
        TChunkedText text(texts[t], 4096);
        return AverageDay(text, kDate, point, result, progress);
      });
      for (std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
        TDayRecording recording;
        TChunkedText text(texts[t], chunk);
        std::atomic<bool> cancelled{false};
        ASSERT_TRUE(RecordDay(text, kDate, recording, cancelled, 100000));
        for (bool together : {false, true}) {
          if (together && stopLine != 0 && stopLine != TStopAtLine::kNever) continue;
          const TDayRun ahead = run(
              [&](TDayPoint& point, int16_t& result, auto& progress) {
                return AverageRecordedDay(recording, kDate, point, result, progress);
              },
              together);
          EXPECT_EQ(ahead.Trace, inPlace.Trace) << together;
          EXPECT_EQ(PointBytes(ahead.Point), PointBytes(inPlace.Point));
          EXPECT_EQ(ahead.Result, inPlace.Result);
          EXPECT_EQ(ahead.End, inPlace.End);
        }
      }
    }
  }
}

// A window whose Running is its flag, as the market window's is.
class TFlagProgress : public IMarketProgress {
 public:
  bool Running() const override { return Flag; }
  const bool* RunningFlag() const override { return &Flag; }
  void SetStatus(const std::string&) override {}
  bool Flag = true;
};

// Where the turns read the flag, a Stop that comes while a trace line is
// written ends the lines right after it, as in place; a sink that takes the
// lines together lets events through only after all of them, so Stop is
// seen after the day's lines.
TEST(AverageDay, AFlagClearedAtATraceLineStopsTheTurnsAfterIt) {
  const std::string text = DayFile(kDate, 400, "2", "3");
  auto run = [&](bool ahead, bool together) {
    TFlagProgress progress;
    TRecordingTrace trace;
    trace.LinesTogether = together;
    trace.OnLine = [&](const std::string&) {
      if (trace.Lines.size() == 150) progress.Flag = false;
    };
    TDayRun run;
    if (ahead) {
      TDayRecording recording;
      TChunkedText chunks(text, 4096);
      std::atomic<bool> cancelled{false};
      EXPECT_TRUE(RecordDay(chunks, kDate, recording, cancelled, 100000));
      run.End = AverageRecordedDay(recording, kDate, run.Point, run.Result, progress);
    } else {
      TChunkedText chunks(text, 4096);
      run.End = AverageDay(chunks, kDate, run.Point, run.Result, progress);
    }
    run.Trace = trace.Lines;
    return run;
  };
  const TDayRun inPlace = run(false, false);
  ASSERT_EQ(inPlace.Trace.size(), 152u);
  EXPECT_EQ(inPlace.Trace[150], CountText(150));
  EXPECT_EQ(inPlace.Result, 1);
  EXPECT_EQ(inPlace.End, TDayEnd::kStopped);
  const TDayRun ahead = run(true, false);
  EXPECT_EQ(ahead.Trace, inPlace.Trace);
  EXPECT_EQ(PointBytes(ahead.Point), PointBytes(inPlace.Point));
  EXPECT_EQ(ahead.Result, inPlace.Result);
  const TDayRun together = run(true, true);
  ASSERT_EQ(together.Trace.size(), 402u);
  EXPECT_EQ(together.Trace[400], CountText(400));
  EXPECT_EQ(together.Result, 0);
  EXPECT_EQ(together.End, TDayEnd::kWhole);
}

TEST(AverageDay, AScanAheadGivesUpWhenCancelledOrTooLong) {
  const std::string text = DayFile(kDate, 400, "2", "3");
  TDayRecording recording;
  std::atomic<bool> cancelled{false};
  TTextFile file;
  file.OpenText(text);
  EXPECT_TRUE(RecordDay(file, kDate, recording, cancelled, 400));
  EXPECT_EQ(recording.Turns.size(), 400u);
  file.OpenText(text);
  EXPECT_FALSE(RecordDay(file, kDate, recording, cancelled, 399));
  cancelled = true;
  file.OpenText(text);
  EXPECT_FALSE(RecordDay(file, kDate, recording, cancelled, 400));
}

// The lines before a failed read are a part of the day, not the day: they
// are counted and traced, but give no figures, in place and read ahead.
TEST(AverageDay, AFailedReadEndsTheScanWithoutFigures) {
  std::string text = DayFile(kDate, 302, "2", "3") + "X,19970102,2,2";
  TChunkedText failing(text, 4096, TTextFile::kReadFault);
  TDayRun run = AverageBlocks(failing);
  EXPECT_EQ(run.End, TDayEnd::kReadFailed);
  EXPECT_EQ(run.Result, 1);
  ASSERT_EQ(run.Trace.size(), 304u);
  EXPECT_EQ(run.Trace[302], " 3.02000000000000E+0002");
  EXPECT_EQ(run.Trace[303], "Done!");
  EXPECT_EQ(PointBytes(run.Point), PointBytes(TDayPoint(7, 7, 7, 7)));

  TDayRecording recording;
  TChunkedText failingAhead(text, 4096, TTextFile::kReadFault);
  std::atomic<bool> cancelled{false};
  ASSERT_TRUE(RecordDay(failingAhead, kDate, recording, cancelled, 100000));
  TRecordingTrace trace;
  TFakeProgress progress;
  TDayRun ahead;
  ahead.End = AverageRecordedDay(recording, kDate, ahead.Point, ahead.Result, progress);
  EXPECT_EQ(ahead.End, TDayEnd::kReadFailed);
  EXPECT_EQ(ahead.Result, 1);
  EXPECT_EQ(trace.Lines, run.Trace);
  EXPECT_EQ(PointBytes(ahead.Point), PointBytes(TDayPoint(7, 7, 7, 7)));

  // The same text read to its end is a whole day.
  TChunkedText whole(text, 4096);
  TDayRun wholeRun = AverageBlocks(whole);
  EXPECT_EQ(wholeRun.End, TDayEnd::kWhole);
  EXPECT_EQ(wholeRun.Result, 0);
}

TEST(AverageDay, StopEndsTheScanBeforeTheNextLine) {
  for (int stopAt : {350, 10}) {
    SCOPED_TRACE(stopAt);
    TTextFile file;
    file.OpenText(DayFile(kDate, 400, "2", "3", 1000, 1));
    TFakeProgress progress;
    int codeLines = 0;
    TRecordingTrace trace([&](const std::string& line) {
      if (line.rfind("19970102  ", 0) == 0 && ++codeLines == stopAt) progress.IsRunning = false;
    });
    TDayPoint point(7, 7, 7, 7);
    int16_t result = -9;
    EXPECT_EQ(AverageDay(file, kDate, point, result, progress), TDayEnd::kStopped);

    ASSERT_EQ(trace.Lines.size(), static_cast<std::size_t>(stopAt) + 2);
    EXPECT_EQ(trace.Lines[stopAt], CountText(stopAt));
    EXPECT_EQ(trace.Lines[stopAt + 1], "Done!");
    // Even more than 300 companies read so far are only a part of the day.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(PointBytes(point), PointBytes(TDayPoint(7, 7, 7, 7)));
  }
}

TEST(CountText, IsTheTwentyThreeCharacterExponentNotation) {
  const std::pair<long double, const char*> cases[] = {
      {0, " 0.00000000000000E+0000"},
      {1, " 1.00000000000000E+0000"},
      {345, " 3.45000000000000E+0002"},
      {16380, " 1.63800000000000E+0004"},
  };
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(CountText(count), text);
    EXPECT_EQ(CountText(count).size(), 23u);
  }
}

}  // namespace
