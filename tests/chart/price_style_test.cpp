/*
 * Checks how a company's prices are drawn as OHLC bars, candles or a close line, and how the
 * legend names them. The drawing tests turn a few hand-made days into a series with a parallel
 * list of highs and lows, draw them through a fixed linear scale, and compare the recorded canvas
 * calls in order. The scale test instead lets the whole scene choose its range from the days in
 * view, and the legend test asks only for the entries. Prices are in thousandths of a dollar
 * throughout, so 1100 is 1.1 dollars.
 */
#include "chart/price_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "support/recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;

// Two pixels wide, so the one-pixel pens expected of bars and candles show that they take its
// colour but not its width.
const TPen kPen{2, {128, 0, 0}};

struct TDay {
  long double Open, High, Low, Close;
};

// The series holds only opens and closes; the high and low of day i are entry i of HighLow, so
// both must grow together. Draw and the scenes keep pointers to these members, so a fixture has to
// outlive whatever draws from it.
struct TFixture {
  TSeries Series{200, 20};
  THighLowSeries HighLow;
  explicit TFixture(const std::vector<TDay>& days) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      const TDay& d = days[i];
      Series.Insert(std::make_shared<TDayPoint>(d.Open, d.Close, 100, 19970101 + i));
      HighLow.push_back({static_cast<int32_t>(d.High), static_cast<int32_t>(d.Low)});
    }
  }
};

// Ten thousandths a pixel from 1 dollar at baseline 200: 1.1 dollars is 10
// pixels up, at y 190.
Calls Draw(const std::vector<TDay>& days, TPriceStyle style, const TChartView& view) {
  const TFixture fixture(days);
  TCompanyPrices prices;
  prices.Series = &fixture.Series;
  prices.HighLow = &fixture.HighLow;
  prices.Style = style;
  TRecordingCanvas canvas;
  // A price p lands on row 200 - (p - 1000) / 10, so a high of 1300 is on row 170.
  DrawPrices(canvas, MakeChartFrame({0, 0, 100, 300}), view, prices, kPen,
             LinearPriceScale(Real48(1000.0L), Real48(10.0L), 200, 60));
  return canvas.Calls;
}

// A day is insane when its high and low do not enclose its open and close: here the high of 1150
// is under the close of 1200. Only the close is then used, on row 180.
TEST(PriceStyle, BarsAndCandlesStandOnTheDaysVertexAndAnInsaneDayIsItsCloseAlone) {
  const TDay up{1100, 1300, 1000, 1200};      // rows: open 190, high 170, low 200, close 180
  const TDay down{1200, 1300, 1000, 1100};    // open 180, close 190
  const TDay insane{1100, 1150, 1000, 1200};  // a high below the close
  const TChartView tenPixels{10, 0, 10};      // day 0's vertex at x 10; ticks 3 pixels
  struct Case {
    const char* name;
    TDay day;
    TPriceStyle style;
    Calls calls;
  };
  // Candles are recorded in three passes: dashes in the company's colour, then rising days, then
  // falling ones. Each pass sets its pen even when it has no day to draw, hence the bare pen
  // calls. Wicks stop at the body's edges, and a filled body is seven upright strokes, x 7 to 13.
  const Case cases[] = {
      {"an OHLC bar: the range, the open to the left, the close to the right",
       up,
       TPriceStyle::OhlcBars,
       {"pen 1 128,0,0", "move 10,200", "line 10,170", "move 7,190", "line 10,190", "move 10,180",
        "line 13,180"}},
      {"a rising candle: wicks and a hollow body",
       up,
       TPriceStyle::Candles,
       {"pen 1 128,0,0", "pen 1 0,128,0", "move 10,170", "line 10,180", "move 10,190",
        "line 10,200", "move 7,180", "line 13,180", "line 13,190", "line 7,190", "line 7,180",
        "pen 1 192,0,0"}},
      {"a falling candle: wicks and a filled body",
       down,
       TPriceStyle::Candles,
       {"pen 1 128,0,0", "pen 1 0,128,0", "pen 1 192,0,0", "move 10,170", "line 10,180",
        "move 10,190",   "line 10,200",   "move 7,180",    "line 7,190",  "move 8,180",
        "line 8,190",    "move 9,180",    "line 9,190",    "move 10,180", "line 10,190",
        "move 11,180",   "line 11,190",   "move 12,180",   "line 12,190", "move 13,180",
        "line 13,190"}},
      {"an insane bar: a dash at the close",
       insane,
       TPriceStyle::OhlcBars,
       {"pen 1 128,0,0", "move 7,180", "line 13,180"}},
      {"an insane candle: the same dash",
       insane,
       TPriceStyle::Candles,
       {"pen 1 128,0,0", "move 7,180", "line 13,180", "pen 1 0,128,0", "pen 1 192,0,0"}},
      {"a day without a close: nothing", {0, 0, 0, 0}, TPriceStyle::OhlcBars, {"pen 1 128,0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Draw({c.day}, c.style, tenPixels), c.calls);
  }
}

TEST(PriceStyle, NarrowDaysAndColumnsAreTheirHighLowRangesJoinedIntoOneLine) {
  // Highs 1.3, 1.5, lows 1.0, 1.2; the second day's low is nearer the
  // first day's high than its own high is, so the line goes on from there.
  const std::vector<TDay> days = {{1100, 1300, 1000, 1200},
                                  {1300, 1500, 1200, 1400},
                                  {1100, 1150, 1000, 1200},  // insane: its close alone
                                  {0, 0, 0, 0}};
  // From row 170 the second day's low, row 180, is 10 pixels away and its high, row 150, is 20, so
  // the low comes first. The last day has no close and gives a move at the height reached, not a
  // stroke.
  const Calls ranges = {"pen 1 128,0,0", "move 3,200", "line 3,170", "line 6,180",
                        "line 6,150",    "line 9,180", "move 12,180"};
  EXPECT_EQ(Draw(days, TPriceStyle::OhlcBars, {3, 0, 3}), ranges);
  EXPECT_EQ(Draw(days, TPriceStyle::Candles, {3, 0, 3}), ranges);
  // Two days a column: 1.0 to 1.5, then the insane close alone, a column
  // on, stroked down to it from where the line stands.
  EXPECT_EQ(Draw(days, TPriceStyle::Candles, {1, 0, 1, 2}),
            (Calls{"pen 1 128,0,0", "move 1,200", "line 1,150", "move 2,150", "line 2,180"}));
}

// Bars and candles must fit 1000 to 1800, the extremes of both days, while the close line spans
// only the closes, 1200 to 1400. Scaled by closes, the low of 1000 would fall under the baseline.
TEST(PriceStyle, TheBarStylesScaleOverTheVisibleHighsAndLows) {
  const TFixture fixture({{1100, 1300, 1000, 1200}, {1300, 1800, 1250, 1400}});
  TChartScene scene;
  scene.Company = &fixture.Series;
  scene.CompanyHighLow = &fixture.HighLow;
  scene.CompanyShown = true;
  scene.Labels = false;
  for (const TPriceStyle style : {TPriceStyle::OhlcBars, TPriceStyle::Candles}) {
    scene.PriceStyle = style;
    // A new frame for each style keeps one run's scaling out of the next.
    TChartFrame frame = MakeChartFrame({0, 0, 648, 488});
    TRecordingCanvas canvas;
    const TPriceScale price = DrawScene(canvas, frame, {10, 0, 10}, scene);
    // The lowest low on the baseline, the highest high two bands up.
    EXPECT_EQ(price.Height(1000), 0);
    EXPECT_EQ(price.Height(1800), 2 * frame.Band);
  }
  // The close line keeps the documented scale of the closes.
  scene.PriceStyle = TPriceStyle::CloseLine;
  TChartFrame frame = MakeChartFrame({0, 0, 648, 488});
  TRecordingCanvas canvas;
  const TPriceScale price = DrawScene(canvas, frame, {10, 0, 10}, scene);
  EXPECT_EQ(price.Height(1200), 0);
  EXPECT_EQ(price.Height(1400), 2 * frame.Band);
}

TEST(PriceStyle, TheLegendNamesThePricesAsTheirStyleDrawsThem) {
  const TFixture fixture({{1100, 1300, 1000, 1200}});
  TChartScene scene;
  scene.Company = &fixture.Series;
  scene.CompanyShown = true;
  scene.CompanyPricePen = kPen;
  scene.CompanyCode = "ABC";
  // With every overlay off the scene draws no legend, so one is turned on. Its own entry comes
  // after the prices', which is why only the first entry is compared.
  scene.Overlays.VolumeBars = true;
  // Ten pixels a day leave room for bars and candles; two pixels, or four days to a column, do
  // not. The close line keeps its name in columns too.
  const TChartView wide{10, 0, 10}, narrow{2, 0, 2}, columns{1, 0, 1, 4};
  const TLegendEntry ranges{{1, kPen.Color}, "ABC high-low ranges"};
  struct Case {
    TPriceStyle style;
    TChartView view;
    TLegendEntry first;
  };
  const Case cases[] = {
      {TPriceStyle::CloseLine, wide, {kPen, "ABC close"}},
      {TPriceStyle::CloseLine, columns, {kPen, "ABC close"}},
      {TPriceStyle::OhlcBars, wide, {{1, kPen.Color}, "ABC OHLC bars"}},
      {TPriceStyle::Candles, wide, {{1, kUpCandleColor}, "ABC candles"}},
      // Too narrow for bars: the ranges drawn instead are named.
      {TPriceStyle::Candles, narrow, ranges},
      {TPriceStyle::OhlcBars, columns, ranges},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.Name);
    scene.PriceStyle = c.style;
    const std::vector<TLegendEntry> entries = LegendEntries(scene, c.view);
    // Stops the test here, since entries[0] of an empty vector would be undefined behaviour.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].Name, c.first.Name);
    EXPECT_EQ(entries[0].Pen, c.first.Pen);
  }
}

}  // namespace
