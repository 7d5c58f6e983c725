#include "chart/axis_labels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/crosshair.h"
#include "store/dates.h"
#include "support/recording_canvas.h"

namespace {

using Calls = std::vector<std::string>;

TEST(AxisLabels, ScaleTextHasTheDecimalsThatTellLabelsApart) {
  struct Case {
    long double value, step;
    int maxDecimals;
    const char* text;
  };
  const Case cases[] = {
      {1.2344L, 0.17L, 3, "1.23"},   {1.2344L, 0.017L, 3, "1.234"}, {1.2344L, 0.0017L, 3, "1.234"},
      {12.5L, 1.7L, 3, "12.5"},      {238.4L, 17, 3, "238"},        {2013.46L, 38, 1, "2013"},
      {2013.46L, 0.5L, 1, "2013.5"}, {-0.0001L, 0.1L, 2, "0.00"},   {85000, 0, 0, "85000"},
      {1.5L, 0, 3, "1.500"},  // a single label: every decimal
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleText(c.value, c.step, c.maxDecimals), c.text);
}

// A 648 x 488 window: band 97, grid every 38 pixels from y 0.
TChartFrame Frame() {
  return MakeChartFrame({0, 0, 648, 488});
}

TValueAxis PriceAxis(long double min, long double scale) {
  TValueAxis axis;
  axis.Baseline = 189;
  axis.Min = min;
  axis.Scale = scale;
  axis.Divisor = 1000;
  axis.MaxDecimals = 3;
  return axis;
}

TEST(AxisLabels, PricesAtTheGridLinesOfTheUpperChart) {
  struct Case {
    const char* name;
    long double min, scale;
    Calls calls;
  };
  // The upper chart spans y -5 to 189: grid lines at 0 (no room above it
  // for a label), 38, 76, 114, 152.
  const Case cases[] = {
      {"0.950 to 1.050 dollars: across a power of ten",
       950,
       100.0L / 194,
       {"color 96,96,96", "text 3,24 1.028", "color 96,96,96", "text 3,62 1.008", "color 96,96,96",
        "text 3,100 0.989", "color 96,96,96", "text 3,138 0.969"}},
      {"8 to 120 dollars",
       8000,
       112000.0L / 194,
       {"color 96,96,96", "text 3,24 95", "color 96,96,96", "text 3,62 73", "color 96,96,96",
        "text 3,100 51", "color 96,96,96", "text 3,138 29"}},
      {"a flat series: one label, on its line", 1500, 0, {"color 96,96,96", "text 3,175 1.500"}},
      {"an empty series: none", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingCanvas canvas;
    DrawValueLabels(canvas, Frame(), PriceAxis(c.min, c.scale), {});
    EXPECT_EQ(canvas.Calls, c.calls);
  }
}

TEST(AxisLabels, LabelsKeepClearOfTheStripAndThinOutOnASmallWindow) {
  // A strip over y 100 to 132 hides the label of the line at 114 (100 to 114).
  TRecordingCanvas canvas;
  DrawValueLabels(canvas, Frame(), PriceAxis(950, 100.0L / 194), {0, 100, 635, 132});
  EXPECT_EQ(canvas.Calls, (Calls{"color 96,96,96", "text 3,24 1.028", "color 96,96,96",
                                 "text 3,62 1.008", "color 96,96,96", "text 3,138 0.969"}));

  // Band 30: grid lines 12 apart, closer than a label is high (14), so only
  // every other line is labelled (the one at 0 has no room).
  const TChartFrame small = MakeChartFrame({0, 0, 400, 150});
  TValueAxis axis = PriceAxis(1000, 1);
  axis.Baseline = 55;
  TRecordingCanvas thin;
  DrawValueLabels(thin, small, axis, {});
  EXPECT_EQ(thin.Calls,
            (Calls{"color 96,96,96", "text 3,10 1.031", "color 96,96,96", "text 3,34 1.007"}));
}

// A series of weekdays from `from`, every close 1000.
TSeries Weekdays(int32_t from, int count) {
  TSeries series{200, 20};
  int32_t date = from;
  if (!IsWeekday(date)) NextWeekday(date, 99999999);
  for (int i = 0; i < count; ++i) {
    series.Insert(std::make_shared<TDayPoint>(1000, 1000, 10, date));
    NextWeekday(date, 99999999);
  }
  return series;
}

TEST(AxisLabels, DateLabelsTakeTheFinestStepThatFits) {
  struct Case {
    int16_t dayWidth;
    TDateStep step;
  };
  // Labels are 7 pixels a character and 12 apart at least: "Mar 97" and
  // "10 Mar" need 54 pixels; a week is 5 weekdays, a month about 22, a
  // quarter 65.
  const Case cases[] = {
      {1, TDateStep::Quarter}, {2, TDateStep::Quarter}, {3, TDateStep::Month},
      {10, TDateStep::Month},  {11, TDateStep::Week},   {53, TDateStep::Week},
      {54, TDateStep::Day},
  };
  const TSeries series = Weekdays(19970101, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dayWidth);
    TRecordingCanvas canvas;
    TDateStep step = TDateStep::Year;
    EXPECT_TRUE(ChooseDateStep(canvas, Frame(), {c.dayWidth, 0, c.dayWidth}, series, step));
    EXPECT_EQ(step, c.step);
  }
  // Nothing dated in view: no step, no labels.
  TRecordingCanvas canvas;
  TDateStep step;
  EXPECT_FALSE(ChooseDateStep(canvas, Frame(), {10, 0, 10}, TSeries{200, 20}, step));
  DrawDateLabels(canvas, Frame(), {10, 0, 10}, TSeries{200, 20}, 400);
  EXPECT_TRUE(canvas.Calls.empty());
}

TEST(AxisLabels, AViewScrolledIntoAYearLabelsOnlyTheBeginningsItShows) {
  // From Wednesday 18 June 1997 at 3 pixels a day: month labels; the first
  // visible day is mid-June, so the first label is July's, at its first day's vertex.
  const TSeries series = Weekdays(19970101, 400);
  int32_t position = 0;
  while (static_cast<int32_t>(series.At(position).R4) != 19970618) ++position;
  TRecordingCanvas canvas;
  DrawDateLabels(canvas, Frame(), {3, position, 3}, series, 430);
  ASSERT_GE(canvas.Calls.size(), 3u);
  EXPECT_EQ(canvas.Calls[0], "color 96,96,96");
  EXPECT_EQ(canvas.Calls[1],
            "text 32,430 Jul 97");  // 9 weekdays on: its vertex at x 30, text 2 further
  EXPECT_EQ(canvas.Calls[2], "text 101,430 Aug 97");  // 23 weekdays in July
}

// A date label stands where the crosshair of its day stands: a pointer just
// left of the label's start reads the labelled day in the strip.
TEST(AxisLabels, EachDateLabelIsWhereTheCrosshairMarksItsDay) {
  const TSeries series = Weekdays(19970101, 400);
  const TChartFrame frame = Frame();
  const TPriceScale price{true, Real48(1000.0L), Real48(1.0L), CompanyBaseline(frame), frame.Band};
  for (const TChartView view : {TChartView{3, 110, 3}, TChartView{12, 40, 12}}) {
    SCOPED_TRACE(view.DayWidth);
    TRecordingCanvas canvas;
    DrawDateLabels(canvas, frame, view, series, 430);
    ASSERT_GE(canvas.Calls.size(), 3u);
    for (std::size_t i = 1; i < canvas.Calls.size(); ++i) {
      int x = 0;
      char text[16] = {};
      ASSERT_EQ(std::sscanf(canvas.Calls[i].c_str(), "text %d,430 %15[^\n]", &x, text), 2);
      const int16_t pointer = static_cast<int16_t>(x - 2 - 1);
      const int32_t day = DayUnderPointer(pointer, view.DayWidth, view.Position);
      const TCrosshair crosshair = CrosshairAt(frame, view, price, day, 100, 480);
      ASSERT_TRUE(crosshair.Shown) << text;
      EXPECT_EQ(crosshair.X, x - 2) << text;
      const int32_t date = static_cast<int32_t>(series.At(day).R4);
      EXPECT_EQ(DateLabel(date, view.DayWidth == 3 ? TDateStep::Month : TDateStep::Week), text);
    }
  }
}

TEST(AxisLabels, DatesAcrossTheCenturyKeepTwoDigitYears) {
  const TSeries series = Weekdays(19991101, 60);
  TRecordingCanvas canvas;
  DrawDateLabels(canvas, Frame(), {4, 0, 4}, series, 430);
  EXPECT_EQ(canvas.Calls,
            (Calls{"color 96,96,96", "text 94,430 Dec 99",
                   "text 186,430 Jan 00"}));  // 22 and 23 weekdays on; the first day has none
  // Narrower, "Jan 00" (42 pixels from x 186) no longer fits.
  TRecordingCanvas narrow;
  DrawDateLabels(narrow, MakeChartFrame({0, 0, 223, 488}), {4, 0, 4}, series, 430);
  EXPECT_EQ(narrow.Calls, (Calls{"color 96,96,96", "text 94,430 Dec 99"}));
  EXPECT_EQ(DateLabel(20000103, TDateStep::Year), "2000");
  EXPECT_EQ(DateLabel(19991231, TDateStep::Week), "31 Dec");
}

TEST(ChartScene, WithoutItsLabelsAPaintDrawsWhatItAlwaysDid) {
  TSeries company{200, 20}, market{200, 20};
  for (int i = 0; i < 80; ++i) {
    company.Insert(std::make_shared<TDayPoint>(900 + i, 1000 + 7 * (i % 9), 50, 19970303 + i));
    market.Insert(
        std::make_shared<TDayPoint>(0.5L, 2000 + i, 90000 + 1000 * (i % 5), 19970303 + i));
  }
  TChartScene scene;
  scene.Company = &company;
  scene.Market = &market;
  scene.CompanyShown = scene.MarketShown = true;
  scene.GridPen = {1, {70, 70, 70}};
  scene.CompanyPricePen = {2, {128, 0, 0}};
  scene.MarketPen = {2, {0, 0, 0}};
  scene.MarketVolumePen = {1, {128, 0, 128}};
  scene.Labels = false;
  const TChartView view{10, 5, 10};

  TRecordingCanvas documented;
  TChartFrame frame = Frame();
  DrawGrid(documented, frame, view, scene.GridPen);
  DrawChart(documented, frame, view, company, scene.CompanyPricePen, nullptr,
            CompanyBaseline(frame), false);
  DrawChart(documented, frame, view, market, scene.MarketPen, &scene.MarketVolumePen,
            MarketBaseline(frame), true);
  TRecordingCanvas plain;
  TChartFrame plainFrame = Frame();
  const TPriceScale price = DrawScene(plain, plainFrame, view, scene);
  EXPECT_EQ(plain.Calls, documented.Calls);
  EXPECT_TRUE(price.Shown);
  EXPECT_EQ(price.Baseline, 189);

  // With them, the same lines, each chart's labels before its lines and
  // the dates after the market's.
  scene.Labels = true;
  TRecordingCanvas labelled;
  TChartFrame labelledFrame = Frame();
  DrawScene(labelled, labelledFrame, view, scene);
  Calls lines;
  for (const std::string& call : labelled.Calls)
    if (call.rfind("text", 0) != 0 && call.rfind("color", 0) != 0) lines.push_back(call);
  EXPECT_EQ(lines, documented.Calls);
  auto index = [&](const std::string& call) {
    return std::find(labelled.Calls.begin(), labelled.Calls.end(), call) - labelled.Calls.begin();
  };
  const auto companyPen = index("pen 2 128,0,0"), volumePen = index("pen 1 128,0,128");
  const auto firstPrice = index("color 96,96,96"), firstVolume = index("color 140,96,140");
  EXPECT_LT(firstPrice, companyPen);
  EXPECT_GT(firstVolume, companyPen);
  EXPECT_LT(firstVolume, volumePen);
  // The last: a date, below the market's baseline (422).
  EXPECT_NE(labelled.Calls.back().find(",425 "), std::string::npos) << labelled.Calls.back();
}

TEST(ChartScene, AnEmptyChartSaysWhatToDo) {
  TChartScene scene;
  scene.DataDir = "/data/asx";
  TRecordingCanvas canvas;
  TChartFrame frame = Frame();
  DrawScene(canvas, frame, {10, 0, 10}, scene);
  // "Choose Chart > New to pick a company." is 37 characters, 259 pixels,
  // centred in 648 at the upper chart's middle (band 97, less half a line).
  EXPECT_EQ(canvas.Calls.back(), "text 194,88 Choose Chart > New to pick a company.");

  // After a period change it says what happened and how to chart the
  // company again.
  scene.PeriodChanged = true;
  scene.PeriodFrom = 20040102;
  scene.PeriodTo = 20041231;
  scene.LastCode = "AAPL";
  EXPECT_EQ(StartHint(scene), std::vector<std::string>{"Period changed to 2 Jan 2004 - 31 Dec "
                                                       "2004: Chart > New (Ctrl+N) to chart AAPL "
                                                       "again"});
  scene.LastCode.clear();
  EXPECT_EQ(StartHint(scene).front(),
            "Period changed to 2 Jan 2004 - 31 Dec 2004: Chart > New (Ctrl+N) to pick a company");

  scene.NoDayFiles = true;
  EXPECT_EQ(StartHint(scene).front(), "No day files were found in /data/asx.");
  TRecordingCanvas none;
  frame = Frame();
  DrawScene(none, frame, {10, 0, 10}, scene);
  EXPECT_EQ(std::count_if(none.Calls.begin(), none.Calls.end(),
                          [](const std::string& c) { return c.rfind("text", 0) == 0; }),
            3);
  EXPECT_NE(std::find(none.Calls.begin(), none.Calls.end(),
                      "text 61,88 Choose Setup > Data Files to set the data directory and the file "
                      "extension,"),
            none.Calls.end());

  // Off with the labels.
  scene.Labels = false;
  TRecordingCanvas off;
  frame = Frame();
  DrawScene(off, frame, {10, 0, 10}, scene);
  EXPECT_EQ(off.Calls.back().rfind("text", 0), std::string::npos);
}

}  // namespace
