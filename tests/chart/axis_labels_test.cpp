#include "chart/axis_labels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/crosshair.h"
#include "store/dates.h"
#include "support/chart_fixtures.h"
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

// The upper chart of that window as plotted: baseline 189, top row 0.
TValueAxis PriceAxis(long double min, long double scale) {
  TValueAxis axis;
  axis.Baseline = 189;
  axis.Top = 0;
  axis.Min = min;
  axis.Scale = scale;
  axis.Divisor = 1000;
  return axis;
}

Calls Texts(const Calls& calls) {
  Calls texts;
  for (const std::string& call : calls)
    if (call.rfind("text", 0) == 0) texts.push_back(call.substr(call.rfind(' ') + 1));
  return texts;
}

TEST(AxisLabels, PricesAtRoundValuesWithTickMarksAtTheEdge) {
  // 0.950 to 1.050 dollars over the chart's 189 rows: labels two lines
  // (28 pixels, 0.0144 dollars) apart at least, so a step of 0.02. Each
  // round value gets a mark from the left edge, where the line would plot
  // its figure, and its label standing on the mark; the highest leaves a
  // label's height above it.
  TRecordingCanvas canvas;
  DrawValueAxis(canvas, PriceAxis(950, 100.0L / 194), 648, {});
  EXPECT_EQ(canvas.Calls,
            (Calls{"pen 1 96,96,96", "move 0,170", "line 32,170", "move 0,131", "line 32,131",
                   "move 0,92", "line 32,92", "move 0,53", "line 32,53", "move 0,14", "line 32,14",
                   "color 96,96,96", "text 2,156 0.96", "text 2,117 0.98", "text 2,78 1.00",
                   "text 2,39 1.02", "text 2,0 1.04"}));

  struct Case {
    const char* name;
    long double min, scale;
    Calls texts;
  };
  const Case cases[] = {
      {"8 to 120 dollars", 8000, 112000.0L / 189, {"20", "40", "60", "80", "100"}},
      {"prices under a cent: never one label twice",
       3,
       2.0L / 189,
       {"0.0030", "0.0035", "0.0040", "0.0045"}},
      {"a flat line drawn one unit a pixel", 1400, 1, {"1.40", "1.45", "1.50", "1.55"}},
      {"a zero scale: nothing to tell apart", 1500, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingCanvas texts;
    DrawValueAxis(texts, PriceAxis(c.min, c.scale), 648, {});
    EXPECT_EQ(Texts(texts.Calls), c.texts);
  }
}

TEST(AxisLabels, AScaleAtTheRightEdgeWithItsNameKeepsClearOfTheStrip) {
  // The lower chart of the same window: y 228 to 422; the mean volume from
  // 60000 to 120000 at its right edge, named in the top row.
  TValueAxis axis;
  axis.Baseline = 422;
  axis.Top = 228;
  axis.Min = 60000;
  axis.Scale = 60000.0L / 194;
  axis.Side = TAxisSide::Right;
  axis.Color = {128, 0, 128};
  axis.Name = "Mean volume (100s)";
  TRecordingCanvas canvas;
  DrawValueAxis(canvas, axis, 648, {});
  EXPECT_EQ(Texts(canvas.Calls),
            (Calls{"60000", "70000", "80000", "90000", "100000", "110000", "(100s)"}));
  // Marks under the labels to the edge, labels 2 pixels inside it, the
  // name in the top row ("Mean volume (100s)": 18 characters, 126 pixels).
  EXPECT_EQ(canvas.Calls[0], "pen 1 128,0,128");
  EXPECT_EQ(canvas.Calls[1], "move 609,422");
  EXPECT_EQ(canvas.Calls[2], "line 648,422");
  EXPECT_EQ(canvas.Calls[14], "text 611,408 60000");
  EXPECT_EQ(canvas.Calls.back(), "text 520,228 Mean volume (100s)");
  // The highest label stays below the name's row.
  EXPECT_EQ(canvas.Calls[19], "text 604,246 110000");

  // A strip over the chart hides the labels it would cover, marks and all.
  TRecordingCanvas clear;
  DrawValueAxis(clear, axis, 648, {0, 320, 648, 362});
  EXPECT_EQ(Texts(clear.Calls), (Calls{"60000", "70000", "100000", "110000", "(100s)"}));
  EXPECT_EQ(std::count_if(clear.Calls.begin(), clear.Calls.end(),
                          [](const std::string& c) { return c.rfind("line", 0) == 0; }),
            4);
}

TEST(AxisLabels, HeadroomKeepsTheExtremesOffTheEdges) {
  // 1000 to 2940 over 194 pixels (scale 10); 180 pixels shown, 9 kept free
  // at the bottom and 23 at the top.
  Real48 min = 1000, scale = 10;
  AddHeadroom(min, scale, 194, 180, {9, 23});
  EXPECT_NEAR(static_cast<double>(scale), 1940.0 / 148, 1e-9);
  EXPECT_EQ(RoundToInt32((1000 - min) / scale), 9);
  EXPECT_EQ(RoundToInt32((2940 - min) / scale), 180 - 23);
  // A flat line: in the middle of the free rows, one unit a pixel.
  Real48 flatMin = 1500, flat = 0;
  AddHeadroom(flatMin, flat, 194, 180, {9, 23});
  EXPECT_EQ(static_cast<long double>(flat), 1);
  EXPECT_EQ(RoundToInt32(1500 - flatMin), 9 + 74);
  // No figure, or no room: unchanged.
  Real48 none = 0, noneScale = 0, tight = 1000, tightScale = 10;
  AddHeadroom(none, noneScale, 194, 180, {9, 23});
  AddHeadroom(tight, tightScale, 10, 20, {9, 23});
  EXPECT_TRUE(none.IsZero() && noneScale.IsZero());
  EXPECT_EQ(static_cast<long double>(tight), 1000);
  EXPECT_EQ(static_cast<long double>(tightScale), 10);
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

// Both charts over 80 days of a company and the market.
struct TTwoCharts {
  TTwoCharts() {
    for (int i = 0; i < 80; ++i) {
      company.Insert(std::make_shared<TDayPoint>(900 + i, 1000 + 7 * (i % 9), 50, 19970303 + i));
      market.Insert(
          std::make_shared<TDayPoint>(0.5L, 2000 + i, 90000 + 1000 * (i % 5), 19970303 + i));
    }
    scene.Company = &company;
    scene.Market = &market;
    scene.CompanyShown = scene.MarketShown = true;
    SetChartPens(scene);
  }
  TSeries company{200, 20}, market{200, 20};
  TChartScene scene;
};

TEST(ChartScene, WithoutItsLabelsAPaintDrawsWhatItAlwaysDid) {
  TTwoCharts charts;
  TSeries& company = charts.company;
  TSeries& market = charts.market;
  TChartScene& scene = charts.scene;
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

  // With them: the grid as before (a line every 50 pixels is no hatch),
  // each chart's lines kept clear of its edges, then its scales over them.
  scene.Labels = true;
  TRecordingCanvas labelled;
  TChartFrame labelledFrame = Frame();
  DrawScene(labelled, labelledFrame, view, scene);
  const Calls& calls = labelled.Calls;
  auto index = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  const auto companyPen = index("pen 2 128,0,0"), priceTicks = index("pen 1 96,96,96");
  const auto volumePen = index("pen 1 128,0,128"), indexPen = index("pen 2 0,0,0");
  const auto indexTicks = index("pen 1 0,0,0");
  const auto volumeTicks =
      std::find(calls.begin() + volumePen + 1, calls.end(), "pen 1 128,0,128") - calls.begin();
  EXPECT_TRUE(std::equal(calls.begin(), calls.begin() + companyPen, documented.Calls.begin()));
  EXPECT_LT(companyPen, priceTicks);
  EXPECT_LT(priceTicks, volumePen);
  EXPECT_LT(indexPen, indexTicks);
  EXPECT_LT(indexTicks, volumeTicks);
  ASSERT_LT(volumeTicks, static_cast<std::ptrdiff_t>(calls.size()));
  // Every vertex of a line in the window inside its chart, a label and 2
  // pixels below its top (a name's row more at the lower chart's top) and
  // 3 above its baseline. The day past the right edge is not scanned and
  // may reach further.
  auto ys = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
    std::vector<int> result;
    for (auto k = from; k < to; ++k)
      if (calls[k].rfind("line ", 0) == 0 && std::stoi(calls[k].substr(5)) <= 648)
        result.push_back(std::stoi(calls[k].substr(calls[k].find(',') + 1)));
    return result;
  };
  for (int y : ys(companyPen, priceTicks)) {
    EXPECT_GE(y, 16);
    EXPECT_LE(y, 189 - 3);
  }
  for (int y : ys(volumePen, indexTicks)) {
    EXPECT_GE(y, 228 + 30);
    EXPECT_LE(y, 422 - 3);
  }
  // The scales: prices (no name); the index at the left edge, the mean
  // volume beside it (past "Index", 35 pixels, and a gap), each named;
  // nothing but text after the last tick marks.
  EXPECT_NE(index("text 2,228 Index"), static_cast<std::ptrdiff_t>(calls.size()));
  EXPECT_NE(index("text 47,228 Mean volume (100s)"), static_cast<std::ptrdiff_t>(calls.size()));
  // The right edge, where the newest days are, stays clear in both charts.
  for (const std::string& call : calls) {
    int x = 0, y = 0;
    if (std::sscanf(call.c_str(), "text %d,%d", &x, &y) != 2 || y >= 422) continue;
    EXPECT_LT(x + 7 * static_cast<int>(call.size() - call.find(' ', 5) - 1), 200) << call;
  }
  const auto lastLine = std::find_if(calls.rbegin(), calls.rend(),
                                     [](const std::string& c) {
                                       return c.rfind("line", 0) == 0 || c.rfind("move", 0) == 0;
                                     })
                            .base() -
                        calls.begin();
  EXPECT_GT(lastLine, volumeTicks);
  for (auto k = lastLine; k < static_cast<std::ptrdiff_t>(calls.size()); ++k)
    EXPECT_TRUE(calls[k].rfind("text", 0) == 0 || calls[k].rfind("color", 0) == 0) << calls[k];
  // The last: a date, below the market's baseline (422).
  EXPECT_NE(calls.back().find(",425 "), std::string::npos) << calls.back();
}

TEST(ChartScene, InATallWindowTheLowerChartsScalesAndLinesStartBelowTheStrip) {
  // Band 200: the lower chart's top is y 460, the strip ends at 483.
  TTwoCharts charts;
  charts.scene.Labels = true;
  TRecordingCanvas canvas;
  TChartFrame frame = MakeChartFrame({0, 0, 1280, 1000});
  DrawScene(canvas, frame, {10, 0, 10}, charts.scene);
  const Calls& calls = canvas.Calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text 2,483 Index"), calls.end());
  const auto volume = std::find(calls.begin(), calls.end(), "pen 1 128,0,128");
  const auto ticks = std::find(volume, calls.end(), "pen 1 0,0,0");
  ASSERT_NE(ticks, calls.end());
  for (auto call = volume; call != ticks; ++call) {
    if (call->rfind("line ", 0) != 0) continue;
    EXPECT_GE(std::stoi(call->substr(call->find(',') + 1)), 483 + 30) << *call;
  }
}

TEST(ChartScene, WithLabelsTheVerticalGridThinsInsteadOfMakingAHatch) {
  // At one pixel a day the documented grid has a line every 5 pixels; with
  // the labels on every fourth of them stays, 20 pixels apart.
  auto columns = [](const TRecordingCanvas& canvas) {
    std::vector<int> xs;
    for (const std::string& call : canvas.Calls)
      if (call.rfind("line ", 0) == 0 && call.substr(call.find(',') + 1) == "488")
        xs.push_back(std::stoi(call.substr(5)));  // a vertical line down to the bottom
    return xs;
  };
  struct Case {
    int16_t dayWidth;
    int step;
  };
  for (const Case& c : {Case{1, 20}, Case{2, 20}, Case{3, 15}, Case{10, 50}, Case{20, 20}}) {
    SCOPED_TRACE(c.dayWidth);
    TChartScene scene;
    scene.Labels = true;
    TRecordingCanvas thinned;
    TChartFrame frame = Frame();
    DrawScene(thinned, frame, {c.dayWidth, 0, c.dayWidth}, scene);
    const std::vector<int> xs = columns(thinned);
    ASSERT_GE(xs.size(), 2u);
    for (size_t k = 0; k < xs.size(); ++k) EXPECT_EQ(xs[k], static_cast<int>(k) * c.step);
    EXPECT_GT(xs.back() + c.step, 648);
  }
  // Off: the documented grid, every 5 pixels.
  TChartScene plain;
  plain.Labels = false;
  TRecordingCanvas documented;
  TChartFrame frame = Frame();
  DrawScene(documented, frame, {1, 0, 1}, plain);
  EXPECT_EQ(columns(documented).size(), 648u / 5 + 1);
}

TEST(AxisLabels, WeekLabelsNameTheYearFirstAndWhereItChanges) {
  // From Monday 17 November 1997 at 16 pixels a day: a Monday every 80
  // pixels, labelled at its vertex. The first label has room for its year;
  // 5 January is the first Monday of 1998; 12 January would run past the
  // right edge.
  const TSeries series = Weekdays(19971117, 40);
  TRecordingCanvas canvas;
  DrawDateLabels(canvas, Frame(), {16, 0, 16}, series, 430);
  EXPECT_EQ(canvas.Calls, (Calls{"color 96,96,96", "text 98,430 24 Nov 97", "text 178,430 1 Dec",
                                 "text 258,430 8 Dec", "text 338,430 15 Dec", "text 418,430 22 Dec",
                                 "text 498,430 29 Dec", "text 578,430 1998"}));
  // At 12 pixels a day the first year no longer fits before the second
  // label ("24 Nov 97" and the gap need 75 of 60 pixels): weeks stay.
  TRecordingCanvas tight;
  DrawDateLabels(tight, Frame(), {12, 0, 12}, series, 430);
  ASSERT_GE(tight.Calls.size(), 2u);
  EXPECT_EQ(tight.Calls[1], "text 74,430 24 Nov");
  EXPECT_EQ(DateLabel(19980105, TDateStep::Day, true), "5 Jan 98");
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
