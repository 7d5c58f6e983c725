#include "chart/price_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/column_chart.h"
#include "chart/crosshair.h"
#include "chart/price_style.h"
#include "support/recording_canvas.h"

namespace {

const TPen kPen{2, {128, 0, 0}};

TSeries Series(const std::vector<long double>& closes) {
  TSeries series(200, 20);
  for (std::size_t i = 0; i < closes.size(); ++i)
    series.Insert(std::make_shared<TDayPoint>(closes[i], closes[i], 100, 19970101 + i));
  return series;
}

// Closes with the holes and the flat stretches the documented line must
// keep: no figure first, in the middle and at the end.
std::vector<long double> Rugged(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<long double> closes(count);
  long double close = 1500;
  for (std::size_t i = 0; i < count; ++i) {
    close = std::max<long double>(1, close + static_cast<int>(random() % 201) - 100);
    closes[i] = random() % 9 == 0 ? 0 : close;
  }
  closes[0] = 0;
  return closes;
}

TEST(PriceScale, TheLinearMappingDrawsTheDocumentedLineCallForCall) {
  struct Case {
    TChartView view;
    int16_t width;
  };
  // Days of 10 and 1 pixels from the start and scrolled; columns of 4 and 16
  // days; a window narrower than the series.
  const Case cases[] = {{{10, 0, 10}, 648},
                        {{10, 37, 10}, 648},
                        {{1, 250, 1}, 300},
                        {{1, 3, 1, 4}, 200},
                        {{1, 0, 1, 16}, 120}};
  const TSeries series = Series(Rugged(900, 7));
  TColumnSummary summary;
  summary.Build(series);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view.DayWidth) + " px from " + std::to_string(c.view.Position) +
                 ", " + std::to_string(c.view.Days) + " days a column");
    TChartFrame documentedFrame = MakeChartFrame({0, 0, c.width, 488});
    TRecordingCanvas documented;
    ScaleSeries(documentedFrame, c.view, series, &summary);
    TChartFrame frame = documentedFrame;
    DrawSeriesLine(documented, documentedFrame, c.view, series, &summary, kPen,
                   CompanyBaseline(documentedFrame), TChartFigure::Value);
    TRecordingCanvas mapped;
    DrawCloseLine(
        mapped, frame, c.view, series, &summary, kPen,
        LinearPriceScale(frame.ValueMin, frame.ValueScale, CompanyBaseline(frame), frame.Band));
    EXPECT_GT(documented.Calls.size(), 20u);
    EXPECT_EQ(mapped.Calls, documented.Calls);
  }
}

TEST(PriceScale, ALogScaleSpacesEqualRatiosEquallyAndReadsBackItsPrices) {
  // 1, 10 and 100 dollars over 200 pixels above baseline 300.
  const TPriceScale price = LogPriceScale(1000, 100000, 200, 300, 100);
  EXPECT_EQ(price.Height(1000), 0);
  EXPECT_EQ(price.Height(10000), 100);
  EXPECT_EQ(price.Height(100000), 200);
  EXPECT_EQ(price.Y(std::sqrt(10.0L) * 1000), 250);  // half a decade up
  EXPECT_EQ(price.Height(500), 0);                   // below the baseline: on it
  for (const int32_t y : {300, 271, 150, 100}) EXPECT_EQ(price.Y(price.PriceAt(y)), y);
  EXPECT_NEAR(static_cast<double>(price.PriceAt(200)), 10000, 1e-6);
  // Two decades on 200 pixels: a pixel at 10 dollars is worth 2.33 % of them.
  EXPECT_NEAR(static_cast<double>(price.PixelWorth(200)), 233.0, 0.5);
  EXPECT_FALSE(price.Drawable(0));
  EXPECT_FALSE(price.Drawable(-16));
  EXPECT_TRUE(price.Drawable(1));
  // A single price stands in the middle.
  EXPECT_EQ(LogPriceScale(2500, 2500, 200, 300, 100).Height(2500), 100);
}

TEST(PriceScale, OnALogScaleACloseOfZeroOrBelowIsAGapNotAPoint) {
  // Days of 10 pixels; 10, 100 and 1 dollars, a day without a figure, a
  // close below zero (a field the reader took no digits from).
  const TSeries series = Series({10000, 100000, 0, -16, 1000});
  TChartFrame frame = MakeChartFrame({0, 0, 100, 255});
  const TPriceScale price = LogPriceScale(1000, 100000, 100, 95, 50);
  TRecordingCanvas canvas;
  DrawCloseLine(canvas, frame, {10, 0, 10}, series, nullptr, kPen, price);
  EXPECT_EQ(canvas.Calls,
            (std::vector<std::string>{"pen 2 128,0,0", "move 0,45", "line 10,45", "line 20,-5",
                                      "move 30,-5", "move 40,-5", "line 50,95"}));
}

TEST(PriceScale, TheSceneDrawsLabelsAndTheLineThroughTheSameLogMapping) {
  // Closes climbing from 1 to 1000 dollars: on a log scale the line rises
  // by as many pixels for each tenfold.
  std::vector<long double> closes;
  for (int i = 0; i <= 60; ++i) closes.push_back(1000 * std::pow(10.0L, i / 20.0L));
  const TSeries company = Series(closes);
  TChartScene scene;
  scene.Company = &company;
  scene.CompanyShown = true;
  scene.CompanyPricePen = kPen;
  scene.GridPen = {1, {70, 70, 70}};
  scene.LogPrices = true;
  scene.ClientHeight = 440;
  TChartFrame frame = MakeChartFrame({0, 0, 648, 488});
  TRecordingCanvas canvas;
  const TPriceScale price = DrawScene(canvas, frame, {10, 0, 10}, scene);
  ASSERT_TRUE(price.Shown);
  ASSERT_TRUE(price.Log);
  const int32_t decade = price.Height(10000) - price.Height(1000);
  EXPECT_GT(decade, 40);
  EXPECT_NEAR(price.Height(100000) - price.Height(10000), decade, 1);
  EXPECT_NEAR(price.Height(1000000) - price.Height(100000), decade, 1);
  // The vertex of day 20 (10 dollars) and the label "10" on the same row.
  const int16_t y = price.Y(10000);
  auto has = [&](const std::string& call) {
    return std::find(canvas.Calls.begin(), canvas.Calls.end(), call) != canvas.Calls.end();
  };
  EXPECT_TRUE(has("line 210," + std::to_string(y)));
  EXPECT_TRUE(has("text 2," + std::to_string(y - TRecordingCanvas::kLineHeight) + " 10"));
  // The pointer on that row reads 10 dollars back.
  const TCrosshair crosshair = CrosshairAt(frame, {10, 0, 10}, price, 20, y, 440);
  ASSERT_TRUE(crosshair.PriceShown);
  EXPECT_NEAR(std::stod(crosshair.PriceText), 10.0, 0.2);
}

}  // namespace
