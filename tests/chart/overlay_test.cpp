// The overlays: moving averages, the company against the market, the volume
// bars and the legend, as figures and as canvas calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/legend.h"
#include "chart/legible_colour.h"
#include "chart/moving_average.h"
#include "chart/overlay.h"
#include "chart/overlay_chart.h"
#include "support/chart_fixtures.h"
#include "support/recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;

TSeries Closes(const std::vector<long double>& closes, int32_t firstDate = 19970101,
               const std::vector<long double>& volumes = {}) {
  TSeries series(200, 20);
  for (size_t i = 0; i < closes.size(); ++i)
    series.Insert(std::make_shared<TDayPoint>(0, closes[i], i < volumes.size() ? volumes[i] : 0,
                                              firstDate + static_cast<int32_t>(i)));
  return series;
}

struct TAverageCase {
  const char* name;
  std::vector<long double> closes;
  int32_t length;
  std::vector<double> expected;
};

TEST(MovingAverage, CountsTradingDaysOnlyAndNeedsAFullLength) {
  const TAverageCase cases[] = {
      {"a day without a close is skipped, not counted as 0",
       {10, 0, 20, 30, 60},
       3,
       {0, 0, 0, 20, 110.0 / 3}},
      {"days before the company's first close", {0, 0, 4, 6}, 2, {0, 0, 0, 5}},
      {"a gap inside breaks the line on its day", {4, 6, 0, 8}, 2, {0, 5, 0, 7}},
      {"fewer trading days than the length", {1, 2, 3, 0, 0}, 5, {0, 0, 0, 0, 0}},
      {"the window slides", {1, 2, 3, 4, 5, 6}, 4, {0, 0, 0, 2.5, 3.5, 4.5}},
  };
  for (const TAverageCase& c : cases) {
    const std::vector<double> got = MovingAverage(Closes(c.closes), c.length);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << c.name << i;
  }
}

TEST(MovingAverage, AgreesWithTheSumOfEachWindowOverALongPeriod) {
  std::mt19937 random(7);
  std::vector<long double> closes;
  for (int d = 0; d < 4000; ++d)
    closes.push_back(random() % 10 == 0 ? 0 : 1000 + static_cast<long double>(random() % 90000));
  const TSeries series = Closes(closes);
  for (const int32_t length : {2, 50, 200, 1000}) {
    const std::vector<double> got = MovingAverage(series, length);
    std::vector<long double> traded;
    for (size_t d = 0; d < closes.size(); ++d) {
      double expected = 0;
      if (closes[d] != 0) {
        // Closes go through the stored real, as the series holds them.
        traded.push_back(static_cast<long double>(Real48(closes[d])));
        if (traded.size() >= static_cast<size_t>(length)) {
          long double sum = 0;
          for (size_t i = traded.size() - length; i < traded.size(); ++i) sum += traded[i];
          expected = static_cast<double>(sum / length);
        }
      }
      ASSERT_NEAR(got[d], expected, 1e-9) << "length " << length << " day " << d;
    }
  }
}

TEST(CloseToIndex, MatchesTheMarketByDate) {
  // The market lacks the company's first day and has one the company lacks.
  TSeries company = Closes({100, 200, 300, 400}, 19970101);
  TSeries market(200, 20);
  for (const auto& [index, date] : std::vector<std::pair<long double, int32_t>>{
           {1000, 19970102}, {0, 19970103}, {500, 19970104}, {800, 19970105}})
    market.Insert(std::make_shared<TDayPoint>(0, index, 0, date));
  EXPECT_EQ(CloseToIndex(company, market), (std::vector<double>{0, 0.2, 0, 0.8}));
}

struct TRelativeCase {
  const char* name;
  TChartView view;
  long double factor, min, scale;
};

TEST(RelativeScale, IsOneHundredAtTheFirstFigureInView) {
  const std::vector<double> figures{2, 1, 0, 4, 8, 2};
  // Four cells of ten pixels, ten pixels of height.
  const TChartFrame frame = MakeChartFrame({0, 0, 40, 25});
  const TRelativeCase cases[] = {
      {"from the first day", {10, 0, 10}, 50, 50, 3 * 50 / 10.0L},
      {"a first day without a figure takes the next", {10, 2, 10}, 25, 25, 7 * 25 / 10.0L},
      {"a column view starts at its first column's first day",
       {1, 1, 1, 2},
       25,
       25,
       3 * 25 / 10.0L},
  };
  for (const TRelativeCase& c : cases) {
    const TRelativeScale scale = ScaleRelative(frame, c.view, figures);
    EXPECT_TRUE(scale.Drawn) << c.name;
    EXPECT_DOUBLE_EQ(static_cast<double>(scale.Factor), static_cast<double>(c.factor)) << c.name;
    EXPECT_DOUBLE_EQ(static_cast<double>(scale.Min.Value()), static_cast<double>(c.min)) << c.name;
    EXPECT_NEAR(static_cast<double>(scale.Scale.Value()), static_cast<double>(c.scale), 1e-9)
        << c.name;
  }
  EXPECT_FALSE(ScaleRelative(frame, {10, 0, 10}, std::vector<double>(6, 0)).Drawn);
}

TEST(VolumeBars, RiseFromTheBaselineWithTheHighestVolumeFillingTheBand) {
  // Band 25: the bars' band is 10 pixels above the company baseline 45.
  const TChartFrame frame = MakeChartFrame({0, 0, 9, 125});
  const TPen pen = kVolumeBarPen;
  TRecordingCanvas days;
  // Three-pixel cells: bars two pixels wide under each vertex; no bar for
  // no volume, a quarter of the highest is 2.5 pixels, rounded to even.
  DrawVolumeBars(days, frame, {3, 0, 3}, Closes({1, 1, 1, 1}, 19970101, {0, 50, 100, 25}), nullptr,
                 pen, 45);
  EXPECT_EQ(days.Calls, (Calls{"pen 1 120,140,180", "move 5,45", "line 5,41", "move 6,45",
                               "line 6,41", "move 8,45", "line 8,36", "move 9,45", "line 9,36",
                               "move 11,45", "line 11,44", "move 12,45", "line 12,44"}));
  // Two days a column: each column's highest volume, so a one-day spike
  // stays the tallest bar.
  const TSeries spiky = Closes({1, 1, 1, 1}, 19970101, {10, 300, 10, 10});
  TColumnSummary columns;
  columns.Build(spiky);
  TRecordingCanvas thinned;
  DrawVolumeBars(thinned, frame, {1, 0, 1, 2}, spiky, &columns, pen, 45);
  EXPECT_EQ(thinned.Calls,
            (Calls{"pen 1 120,140,180", "move 1,45", "line 1,36", "move 2,45", "line 2,44"}));
}

TEST(VolumeBars, ALoneOutlierIsCutAtTheBandsTopInsteadOfFlatteningTheRest) {
  // Ten days of 100 and one of a billion, one pixel each: the band's top is
  // four times the volume nine in ten days stay under.
  std::vector<long double> volumes(10, 100);
  volumes[4] = 1e9L;
  TRecordingCanvas canvas;
  DrawVolumeBars(canvas, MakeChartFrame({0, 0, 10, 125}), {1, 0, 1},
                 Closes(std::vector<long double>(10, 1), 19970101, volumes), nullptr, kVolumeBarPen,
                 45);
  Calls tops;
  for (const std::string& call : canvas.Calls)
    if (call.rfind("line ", 0) == 0) tops.push_back(call);
  EXPECT_EQ(tops, (Calls{"line 1,44", "line 2,44", "line 3,44", "line 4,44", "line 5,36",
                         "line 6,44", "line 7,44", "line 8,44", "line 9,44", "line 10,44"}));
}

TEST(Legend, ABoxOfPaperWhiteWithAStrokeAndTheNameOfEachLine) {
  TRecordingCanvas canvas;
  DrawLegend(canvas, 10, 2, {{{2, {128, 0, 0}}, "ABC close"}});
  // 9 characters of 7 pixels, rows of 16: the box is 95 by 24.
  EXPECT_EQ(canvas.Calls, (Calls{"pen 24 255,255,255", "move 22,14", "line 93,14",
                                 "pen 1 150,150,150", "move 10,2", "line 105,2", "line 105,26",
                                 "line 10,26", "line 10,2", "pen 2 128,0,0", "move 14,14",
                                 "line 32,14", "color 128,0,0", "text 38,7 ABC close"}));
  TRecordingCanvas none;
  DrawLegend(none, 10, 2, {});
  EXPECT_TRUE(none.Calls.empty());
}

// Both charts over 80 days, as a window 648 by 488 draws them.
struct TOverlayCharts {
  TOverlayCharts() {
    for (int i = 0; i < 80; ++i) {
      company.Insert(std::make_shared<TDayPoint>(900, 1000 + 7 * (i % 9) + 3 * i, 50 + 10 * (i % 4),
                                                 19970303 + i));
      market.Insert(std::make_shared<TDayPoint>(0.5L, 2000 + i, 90000, 19970303 + i));
    }
    scene.Company = &company;
    scene.Market = &market;
    scene.CompanyShown = scene.MarketShown = true;
    SetChartPens(scene);
    scene.Labels = false;
    scene.CompanyCode = "ABC";
    scene.OverlayFigures = &figures;
  }
  Calls Draw(const TOverlays& overlays, const TChartView& view = {4, 20, 4}) {
    scene.Overlays = overlays;
    figures.Update(overlays, &company, scene.MarketShown ? &market : nullptr, 1);
    TRecordingCanvas canvas;
    TChartFrame frame = MakeChartFrame({0, 0, 648, 488});
    DrawScene(canvas, frame, view, scene);
    return canvas.Calls;
  }
  TSeries company{200, 20}, market{200, 20};
  TOverlayFigures figures;
  TChartScene scene;
};

std::ptrdiff_t IndexOf(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) - calls.begin();
}

bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(OverlayScene, EachToggleDrawsItsLineInItsPlaceAndAllOffDrawWhatTheChartsAlwaysDid) {
  TOverlayCharts charts;
  const TChartView view{4, 20, 4};
  TRecordingCanvas documented;
  TChartFrame frame = MakeChartFrame({0, 0, 648, 488});
  DrawGrid(documented, frame, view, charts.scene.GridPen);
  DrawChart(documented, frame, view, charts.company, charts.scene.CompanyPricePen, nullptr,
            CompanyBaseline(frame), false);
  DrawChart(documented, frame, view, charts.market, charts.scene.MarketPen,
            &charts.scene.MarketVolumePen, MarketBaseline(frame), true);
  // Off, with the figures at hand: not a call more.
  TOverlays off;
  off.Lengths = {3, 10};
  EXPECT_EQ(charts.Draw(off), documented.Calls);

  const std::string companyPen = "pen 2 128,0,0", indexPen = "pen 2 0,0,0";
  const std::string average1 = "pen 1 0,90,200", average2 = "pen 1 200,100,0";
  const std::string relative = "pen 2 0,130,60", bars = "pen 1 120,140,180";
  // The company line of the documented drawing, from its pen to the market's.
  const Calls& d = documented.Calls;
  const Calls companyLine(d.begin() + IndexOf(d, companyPen),
                          d.begin() + IndexOf(d, "pen 1 128,0,128"));

  TOverlays averages = off;
  averages.MovingAverages = true;
  const Calls withAverages = charts.Draw(averages);
  EXPECT_LT(IndexOf(withAverages, companyPen), IndexOf(withAverages, average1));
  EXPECT_LT(IndexOf(withAverages, average1), IndexOf(withAverages, average2));
  EXPECT_LT(IndexOf(withAverages, average2), IndexOf(withAverages, indexPen));
  EXPECT_TRUE(Has(withAverages, "text 32,23 3-day average"));
  EXPECT_TRUE(Has(withAverages, "text 32,39 10-day average"));

  TOverlays volume = off;
  volume.VolumeBars = true;
  const Calls withBars = charts.Draw(volume);
  // Under the price line, which is drawn as it always was.
  EXPECT_LT(IndexOf(withBars, bars), IndexOf(withBars, companyPen));
  EXPECT_TRUE(std::search(withBars.begin(), withBars.end(), companyLine.begin(),
                          companyLine.end()) != withBars.end());
  EXPECT_TRUE(Has(withBars, "text 32,23 ABC volume"));

  TOverlays vs = off;
  vs.CompanyVsMarket = true;
  const Calls withRelative = charts.Draw(vs);
  EXPECT_LT(IndexOf(withRelative, indexPen), IndexOf(withRelative, relative));
  EXPECT_TRUE(Has(withRelative, "text 32,23 ABC vs market (100 at left)"));
  // Without the market's figures there is no line, and the legend says why.
  charts.scene.MarketShown = false;
  const Calls noMarket = charts.Draw(vs);
  EXPECT_FALSE(Has(noMarket, relative));
  EXPECT_TRUE(Has(noMarket, "text 32,23 ABC vs market: Chart > Market first"));
  // No company charted: no overlay and no legend.
  charts.scene.MarketShown = true;
  charts.scene.CompanyShown = false;
  TOverlays all = averages;
  all.VolumeBars = all.CompanyVsMarket = true;
  const Calls marketOnly = charts.Draw(all);
  for (const std::string& pen :
       {average1, average2, relative, bars, std::string("pen 1 150,150,150")})
    EXPECT_FALSE(Has(marketOnly, pen)) << pen;
}

TEST(OverlayScene, AveragesWidenThePriceScaleOnlyWhenTheyLeaveIt) {
  TOverlayCharts charts;
  // A company falling from 2000 to 1210: its long average stays above the
  // closes in view.
  charts.company.RemoveAll();
  for (int i = 0; i < 80; ++i)
    charts.company.Insert(std::make_shared<TDayPoint>(0, 2000 - 10 * i, 0, 19970303 + i));
  TOverlays overlays;
  overlays.Lengths = {2, 40};
  const TChartView view{10, 60, 10};
  TChartFrame plain = MakeChartFrame({0, 0, 648, 488});
  const TPriceScale before = CompanyPriceScale(plain, view, charts.scene, 14);
  overlays.MovingAverages = true;
  charts.scene.Overlays = overlays;
  charts.figures.Update(overlays, &charts.company, nullptr, 1);
  const TPriceScale after = CompanyPriceScale(plain, view, charts.scene, 14);
  EXPECT_EQ(after.Min.Value(), before.Min.Value());
  EXPECT_GT(after.Scale.Value(), before.Scale.Value());
  // The top of the 40-day average in view (day 59: the mean of days 20..59)
  // is on the chart's top row.
  const long double top = 2000 - 10 * (20 + 59) / 2.0L;
  EXPECT_EQ(after.Height(top), 2 * plain.Band);
  // So does a log scale, whose mapping the averages are drawn through.
  charts.scene.LogPrices = true;
  const TPriceScale log = CompanyPriceScale(plain, view, charts.scene, 14);
  EXPECT_TRUE(log.Log);
  EXPECT_EQ(log.Height(top), 2 * plain.Band);
  EXPECT_EQ(log.Height(2000 - 10 * 79), 0);
  charts.scene.LogPrices = false;
  // A short average inside the closes' range changes nothing.
  overlays.Lengths = {2, 3};
  charts.scene.Overlays = overlays;
  charts.figures.Update(overlays, &charts.company, nullptr, 1);
  const TPriceScale inside = CompanyPriceScale(plain, {10, 0, 10}, charts.scene, 14);
  charts.scene.Overlays = {};
  const TPriceScale none = CompanyPriceScale(plain, {10, 0, 10}, charts.scene, 14);
  EXPECT_EQ(inside.Min.Value(), none.Min.Value());
  EXPECT_EQ(inside.Scale.Value(), none.Scale.Value());
}

TEST(OverlayScene, TheRelativeLineHasItsFirstDayInViewAtOneHundred) {
  // A company close 1000 + 10 d over an index of 2000: against the market
  // it is 100 + d at the first day, so the 195 days a 195-pixel window
  // scans span 194 pixels, one a unit.
  TOverlayCharts charts;
  charts.company.RemoveAll();
  charts.market.RemoveAll();
  for (int d = 0; d < 300; ++d) {
    charts.company.Insert(std::make_shared<TDayPoint>(0, 1000 + 10 * d, 0, 19970303 + d));
    charts.market.Insert(std::make_shared<TDayPoint>(0, 2000, 1000, 19970303 + d));
  }
  TOverlays overlays;
  overlays.CompanyVsMarket = true;
  charts.scene.Overlays = overlays;
  charts.figures.Update(overlays, &charts.company, &charts.market, 1);
  TRecordingCanvas canvas;
  TChartFrame frame = MakeChartFrame({0, 0, 195, 488});
  DrawScene(canvas, frame, {1, 0, 1}, charts.scene);
  const Calls& calls = canvas.Calls;
  const auto at = IndexOf(calls, "pen 2 0,130,60");
  ASSERT_LT(at + 2 * 196, static_cast<std::ptrdiff_t>(calls.size()));
  const int baseline = MarketBaseline(frame);
  Calls expected{"pen 2 0,130,60", "move 0," + std::to_string(baseline)};
  // One pixel a day: each day after the first is the upright step of its
  // pixel column.
  for (int d = 0; d <= 195; ++d) {
    if (d > 0)
      expected.push_back("move " + std::to_string(d + 1) + "," + std::to_string(baseline - d + 1));
    expected.push_back("line " + std::to_string(d + 1) + "," + std::to_string(baseline - d));
  }
  EXPECT_EQ(Calls(calls.begin() + at, calls.begin() + at + expected.size()), expected);
}

TEST(OverlayScene, AColumnViewDrawsOneVertexAColumnAtItsLastFigure) {
  TOverlayCharts charts;
  TOverlays overlays;
  overlays.MovingAverages = true;
  overlays.Lengths = {2, 1000};  // the second has no figure at all
  const Calls calls = charts.Draw(overlays, {1, 0, 1, 8});
  const auto from = IndexOf(calls, "pen 1 0,90,200");
  const auto to = IndexOf(calls, "pen 1 200,100,0");
  ASSERT_LT(from, to);
  // 80 days in columns of 8: ten vertices, the first with its flat start,
  // each next one the step of its pixel column.
  EXPECT_EQ(to - from, 1 + 2 + 9 * 2);
  // The second's pen, and straight on to the market's lines.
  EXPECT_EQ(calls[to + 1], "pen 1 128,0,128");
}

TEST(OverlayColours, StandOutFromThePaper) {
  const TColor paper{255, 255, 255};
  for (const TPen& pen : {kAveragePens[0], kAveragePens[1], kRelativePen, kVolumeBarPen})
    EXPECT_GE(Contrast(pen.Color, paper), kLegibleContrast);
}

}  // namespace
