#include "chart/chart_layout.h"

#include "chart/chart_scene.h"
#include "support/chart_fixtures.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

const TPen kGridPen{1, {70, 70, 70}};
const TPen kValuePen{2, {128, 0, 0}};
const TPen kVolumePen{1, {128, 0, 128}};

TChartFrame Frame(int16_t width, int16_t height) {
  return MakeChartFrame({0, 0, width, height});
}

// The x of each vertical grid line ("move x,0" then "line x,height").
std::vector<int> VerticalLines(const Calls& calls, int height) {
  std::vector<int> xs;
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    int x = 0, y = 0, x2 = 0, y2 = 0;
    if (std::sscanf(calls[i].c_str(), "move %d,%d", &x, &y) == 2 && y == 0 &&
        std::sscanf(calls[i + 1].c_str(), "line %d,%d", &x2, &y2) == 2 && x2 == x && y2 == height)
      xs.push_back(x);
  }
  return xs;
}

TEST(ChartLayout, A488PixelHighWindowGivesBandsBaselinesAndTheStripBetween) {
  const TChartFrame frame = MakeChartFrame({10, 20, 658, 508});
  EXPECT_EQ(frame.Width(), 648);
  EXPECT_EQ(frame.Band, 97);
  EXPECT_EQ(CompanyBaseline(frame), 189);
  EXPECT_EQ(MarketBaseline(frame), 422);
  EXPECT_EQ(MarketBaseline(frame) - 2 * frame.Band, 228);
  EXPECT_EQ(ReadoutPlace(frame).X, 1);
  EXPECT_EQ(ReadoutPlace(frame).Y, 193);

  TRecordingCanvas canvas;
  DrawGrid(canvas, frame, {10, 0, 10}, kGridPen);
  ASSERT_GE(canvas.Calls.size(), 27u);
  EXPECT_EQ(canvas.Calls[0], "pen 1 70,70,70");
  Calls horizontal(canvas.Calls.begin() + 1, canvas.Calls.begin() + 27);
  Calls expected;
  for (int y : {0, 38, 76, 114, 152, 190, 228, 266, 304, 342, 380, 418, 456}) {
    expected.push_back("move 0," + std::to_string(y));
    expected.push_back("line 648," + std::to_string(y));
  }
  EXPECT_EQ(horizontal, expected);
  EXPECT_EQ(canvas.Calls[27], "move 0,0");
}

TEST(ChartLayout, VerticalGridOnEveryFifthCellOnlyWhenSixtyOrMoreFit) {
  const TChartFrame frame = Frame(648, 488);
  {
    TRecordingCanvas canvas;  // 64 cells of 10 fit: every 50 pixels
    DrawGrid(canvas, frame, {10, 0, 10}, kGridPen);
    EXPECT_EQ(VerticalLines(canvas.Calls, 488),
              (std::vector<int>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600}));
  }
  {
    TRecordingCanvas canvas;  // 32 cells of 20 fit: every cell boundary
    DrawGrid(canvas, frame, {20, 7, 20}, kGridPen);
    const std::vector<int> xs = VerticalLines(canvas.Calls, 488);
    ASSERT_EQ(xs.size(), 33u);
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 20 * static_cast<int>(i));
  }
}

TEST(ChartLayout, ABandTooSmallForAStepDrawsNoHorizontalLines) {
  TRecordingCanvas canvas;
  DrawGrid(canvas, Frame(40, 12), {10, 0, 10}, kGridPen);  // band 2, step 0
  EXPECT_EQ(canvas.Calls, (Calls{"pen 1 70,70,70", "move 0,0", "line 0,12", "move 10,0",
                                 "line 10,12", "move 20,0", "line 20,12", "move 30,0", "line 30,12",
                                 "move 40,0", "line 40,12"}));
}

TEST(ChartLayout, ScaleCoversTheDayBeforeTheViewAndTheCellsStartingInIt) {
  // At position 5 in a 100-pixel window of 10-pixel cells the scan takes
  // days 4 to 14: day 3 and day 15 must not count.
  std::vector<long double> values(20, 10);
  values[3] = 1000;
  values[4] = 30;
  values[15] = 500;
  std::vector<long double> volumes(20, 0);
  volumes[6] = 8;
  volumes[9] = 2;
  TChartFrame frame = Frame(100, 25);  // band 5: the span maps onto 10 pixels
  ScaleChart(frame, {10, 5, 10}, DaySeries(values, volumes));
  EXPECT_EQ(frame.ValueMin.Value(), 10);
  EXPECT_EQ(frame.ValueScale.Value(), 2);
  // Zero volumes are no figures: the minimum is the smallest non-zero one.
  EXPECT_EQ(frame.VolumeMin.Value(), 2);
  EXPECT_EQ(frame.VolumeScale.Value(), Real48(0.6L).Value());
}

// The newest day in view counts for the scale of each of the three lines
// (the company's close, the market index, the mean volume), whether it is
// the series' last day or the view is scrolled back from there: its
// highest or lowest figure sets the band's top or bottom.
TEST(ChartLayout, TheLastVisibleDayCountsForEveryScale) {
  enum class TLine { Company, Index, Volume };
  struct TCase {
    TLine line;
    long double extreme;  // on the last visible day; 10 on every other
    int16_t position;     // 20: the view ends on the series' last day; 10: scrolled back
  };
  std::vector<TCase> cases;
  for (TLine line : {TLine::Company, TLine::Index, TLine::Volume})
    for (long double extreme : {50.0L, 2.0L})
      for (int16_t position : {20, 10}) cases.push_back({line, extreme, position});
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "line " << static_cast<int>(c.line) << ", extreme "
                 << static_cast<double>(c.extreme) << ", position " << c.position);
    // 30 days; a 100-pixel window of 10-pixel cells shows ten of them, so
    // the last visible day is position + 9.
    std::vector<long double> figures(30, 10);
    figures[static_cast<std::size_t>(c.position + 9)] = c.extreme;
    const std::vector<long double> tens(30, 10);
    const TSeries company = DaySeries(figures);
    const TSeries market =
        c.line == TLine::Volume ? DaySeries(tens, figures) : DaySeries(figures, tens);
    TChartScene scene;
    scene.Labels = false;
    scene.CompanyShown = c.line == TLine::Company;
    scene.Company = &company;
    scene.MarketShown = c.line != TLine::Company;
    scene.Market = &market;
    TChartFrame frame = Frame(100, 25);  // band 5: the span maps onto 10 pixels
    TRecordingCanvas canvas;
    DrawScene(canvas, frame, {10, c.position, 10}, scene);
    const Real48& min = c.line == TLine::Volume ? frame.VolumeMin : frame.ValueMin;
    const Real48& scale = c.line == TLine::Volume ? frame.VolumeScale : frame.ValueScale;
    EXPECT_EQ(min.Value(), Real48(std::min(c.extreme, 10.0L)).Value());
    EXPECT_EQ(scale.Value(), Real48(std::fabs(c.extreme - 10) / 10).Value());
  }
}

TEST(ChartLayout, ExtremesTreatZeroAsNoFigure) {
  TExtremes e;
  for (long double v : {0.0L, 5.0L, 0.0L, 3.0L, 9.0L, 0.0L}) TakeExtremes(e, TDayPoint(0, v, v, 0));
  EXPECT_EQ(e.ValueMin.Value(), 3);
  EXPECT_EQ(e.ValueMax.Value(), 9);
  EXPECT_EQ(e.VolumeMin.Value(), 3);
  EXPECT_EQ(e.VolumeMax.Value(), 9);

  TExtremes none;
  for (int i = 0; i < 3; ++i) TakeExtremes(none, TDayPoint(0, 0, 0, 0));
  EXPECT_TRUE(none.ValueMin.IsZero() && none.ValueMax.IsZero());
}

// Lines in a 100-pixel window with band 5 (figures span 10 pixels), baseline 100.
struct LineCase {
  const char* name;
  std::vector<long double> values;
  Calls calls;
};

TEST(ChartLayout, ValueLineVertices) {
  const LineCase cases[] = {
      // Min 10, max 20: scale 1. The zero day gets no segment: the pen jumps
      // to its cell's end at the previous height; the next day joins from there.
      {"10, 0, 20 in the middle",
       {15, 10, 0, 20, 15},
       {"pen 2 128,0,0", "move 0,95", "line 10,95", "line 20,100", "move 30,100", "line 40,90",
        "line 50,95"}},
      // Days without a figure before the first one draw nothing: the line
      // starts at the first figure, not with a rise from the baseline.
      {"leading zero days",
       {0, 0, 20, 10},
       {"pen 2 128,0,0", "move 20,90", "line 30,90", "line 40,100"}},
      // Scale 0 becomes 1: every day on the baseline.
      {"all equal",
       {7, 7, 7},
       {"pen 2 128,0,0", "move 0,100", "line 10,100", "line 20,100", "line 30,100"}},
      // Days 0 to 9 are scanned; day 10's cell starts at the right edge and is
      // drawn with the same scale, higher than the band; day 11 is not drawn.
      {"beyond the scan, above the maximum",
       {10, 20, 10, 20, 10, 20, 10, 20, 10, 20, 40, 40},
       {"pen 2 128,0,0", "move 0,100", "line 10,100", "line 20,90", "line 30,100", "line 40,90",
        "line 50,100", "line 60,90", "line 70,100", "line 80,90", "line 90,100", "line 100,90",
        "line 110,70"}},
      {"beyond the scan, below the minimum",
       {10, 20, 10, 20, 10, 20, 10, 20, 10, 20, 5},
       {"pen 2 128,0,0", "move 0,100", "line 10,100", "line 20,90", "line 30,100", "line 40,90",
        "line 50,100", "line 60,90", "line 70,100", "line 80,90", "line 90,100", "line 100,90",
        "line 110,100"}},
      {"empty series", {}, {"pen 2 128,0,0"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TSeries series = DaySeries(c.values);
    TChartFrame frame = Frame(100, 25);
    TRecordingCanvas canvas;
    DrawChart(canvas, frame, {10, 0, 10}, series, kValuePen, nullptr, 100, false);
    EXPECT_EQ(canvas.Calls, c.calls);
  }
}

TEST(ChartLayout, AZeroScaleIsReplacedByOneInTheFrameByTheLineThatUsesIt) {
  TChartFrame frame = Frame(100, 25);
  TRecordingCanvas canvas;
  DrawChart(canvas, frame, {10, 0, 10}, DaySeries({7, 7}), kValuePen, nullptr, 100, false);
  EXPECT_EQ(frame.ValueScale.Value(), 1);
  EXPECT_TRUE(frame.VolumeScale.IsZero());  // its line was not drawn
}

TEST(ChartLayout, MarketChartDrawsVolumeFirstThenValueOverIt) {
  TChartFrame frame = Frame(30, 25);
  TRecordingCanvas canvas;
  const TSeries series = DaySeries({2000, 2010, 2005}, {100, 300, 200});
  DrawChart(canvas, frame, {10, 0, 10}, series, {2, {0, 0, 0}}, &kVolumePen, 50, true);
  EXPECT_EQ(canvas.Calls,
            (Calls{"pen 1 128,0,128", "move 0,50", "line 10,50", "line 20,40", "line 30,45",
                   "pen 2 0,0,0", "move 0,50", "line 10,50", "line 20,40", "line 30,45"}));
  // Without the flag the volume pen is never selected.
  TRecordingCanvas valueOnly;
  DrawChart(valueOnly, frame, {10, 0, 10}, series, {2, {0, 0, 0}}, &kVolumePen, 50, false);
  EXPECT_EQ(valueOnly.Calls.front(), "pen 2 0,0,0");
}

TEST(ChartLayout, AViewFarRightOfALongSeriesDrawsInClientCoordinates) {
  // 3000 days at 20 pixels, scrolled to day 2990: logical x near 59800, far
  // beyond 16 bits. The line starts with the day before the view, left of
  // the edge, and ends with the cell starting at the right edge.
  std::vector<long double> values(3000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = i % 2 ? 20 : 10;
  TChartFrame frame = Frame(100, 25);
  TRecordingCanvas canvas;
  DrawChart(canvas, frame, {20, 2990, 20}, DaySeries(values), kValuePen, nullptr, 100, false);
  EXPECT_EQ(canvas.Calls,
            (Calls{"pen 2 128,0,0", "move -20,90", "line 0,90", "line 20,100", "line 40,90",
                   "line 60,100", "line 80,90", "line 100,100", "line 120,90"}));
}

TEST(ChartLayout, CellsNarrowerThanTheScrollUnitStillLineUpWithTheView) {
  // After a load DayWidth may differ from the scroller's unit (still 10):
  // position 2 puts logical x 20 at the left edge, the middle of day 6.
  TChartFrame frame = Frame(20, 25);
  TRecordingCanvas canvas;
  DrawChart(canvas, frame, {3, 2, 10}, DaySeries({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}),
            kValuePen, nullptr, 100, false);
  EXPECT_EQ(canvas.Calls,
            (Calls{"pen 2 128,0,0", "move -17,100", "line -14,100", "line -11,100", "line -8,100",
                   "line -5,100", "line -2,100", "line 1,100", "line 4,100", "line 7,100",
                   "line 10,100", "line 13,100", "line 16,100", "line 19,100", "line 22,100"}));
}

}  // namespace
