#include "chart/column_chart.h"
#include "chart/column_readout.h"

#include "support/chart_fixtures.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

const TPen kValuePen{2, {128, 0, 0}};

std::vector<long double> Days(std::size_t count, long double value) {
  return std::vector<long double>(count, value);
}

// A column view at one pixel a column from column `position`.
TChartView Columns(int32_t days, int32_t position = 0) {
  return {1, position, 1, days};
}

// Band 5: the span of the figures maps onto 10 pixels above baseline 20.
Calls DrawValues(const std::vector<long double>& values, const TChartView& view,
                 int16_t width = 100) {
  const TSeries series = DaySeries(values);
  TColumnSummary summary;
  summary.Build(series);
  TChartFrame frame = MakeChartFrame({0, 0, width, 25});
  ScaleColumns(frame, view, summary);
  TRecordingCanvas canvas;
  DrawColumnLine(canvas, frame, view, summary, kValuePen, 20, TChartFigure::Value);
  return canvas.Calls;
}

TEST(ColumnChart, EachColumnIsTheRangeOfItsDaysJoinedToItsNeighbours) {
  std::vector<long double> spike = Days(24, 100);
  spike[5] = 500;  // one day in the first column of eight
  std::vector<long double> crash = Days(24, 100);
  crash[13] = 20;  // one day in the second
  std::vector<long double> gap = {100, 200, 300, 400, 0, 0, 0, 0, 500, 100, 100, 100};
  struct Case {
    const char* name;
    std::vector<long double> values;
    int32_t days;
    Calls calls;
  };
  const Case cases[] = {
      // 100 .. 500 spans the 10 pixels: the spike's column reaches the top,
      // and the next column's stroke comes down from there.
      {"spike",
       spike,
       8,
       {"pen 2 128,0,0", "move 1,20", "line 1,10", "move 2,10", "line 2,20", "move 3,20",
        "line 3,20"}},
      // The line stands within the crash's column range: its stroke runs
      // from the nearer extreme (100) down into the crash, and the next
      // column's back up from there.
      {"crash",
       crash,
       8,
       {"pen 2 128,0,0", "move 1,10", "line 1,10", "move 2,10", "line 2,20", "move 3,20",
        "line 3,10"}},
      // A flat series: scale 1, every column a dot on the baseline.
      {"flat",
       Days(16, 70),
       4,
       {"pen 2 128,0,0", "move 1,20", "line 1,20", "move 2,20", "line 2,20", "move 3,20",
        "line 3,20", "move 4,20", "line 4,20"}},
      // A column without a figure moves on at the height before it, and the
      // next is joined to it at the extreme nearer to where the line stands.
      {"gap",
       gap,
       4,
       {"pen 2 128,0,0", "move 1,20", "line 1,12", "move 2,12", "line 3,10", "line 3,20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DrawValues(c.values, Columns(c.days)), c.calls);
  }
}

TEST(ColumnChart, TheScanAndTheLineStartAtTheColumnBeforeTheView) {
  // 8 columns of 2 days; the view from column 3 of a 4-pixel-wide window
  // scans columns 2 .. 6 and draws on to column 7, whose start is the edge.
  std::vector<long double> values;
  for (int i = 0; i < 16; ++i) values.push_back(10 + i);
  values[1] = 1000;  // in column 0: outside the scan, so no part of the scale
  // Columns 2 .. 6 hold 14 .. 23: 0.9 a pixel; column 7 (24, 25) is drawn
  // with the same scale, above the band.
  EXPECT_EQ(DrawValues(values, Columns(2, 3), 4),
            (Calls{"pen 2 128,0,0", "move 0,20", "line 0,19", "move 1,19", "line 1,17", "move 2,17",
                   "line 2,14", "move 3,14", "line 3,12", "move 4,12", "line 4,10", "move 5,10",
                   "line 5,8"}));
}

// Every column of every view agrees with a scan of its days.
TEST(ColumnSummary, RangesMatchAScanOfTheDaysAtEveryLevel) {
  std::mt19937 random(7);
  std::vector<long double> values, volumes;
  for (int i = 0; i < 1001; ++i) {
    values.push_back(random() % 5 == 0 ? 0 : 1 + random() % 1000);
    volumes.push_back(random() % 7 == 0 ? 0 : random() % 50000);
  }
  const TSeries series = DaySeries(values, volumes);
  TColumnSummary summary;
  summary.Build(series);
  EXPECT_EQ(summary.DayCount(), 1001);
  // The powers of two of the zoom steps and the even numbers of the whole
  // period's view.
  for (const int32_t days : {2, 4, 6, 8, 10, 12, 14, 16, 22, 64, 100, 256, 1000, 2048}) {
    for (int32_t c = 0; c <= ColumnCount(1001, days); ++c) {
      TExtremes e;
      for (int32_t d = c * days; d < std::min(1001, (c + 1) * days); ++d)
        TakeExtremes(e, series.At(d));
      const TColumnRange r = summary.Range(days, c);
      SCOPED_TRACE(std::to_string(days) + " days, column " + std::to_string(c));
      EXPECT_EQ(r.ValueMin, static_cast<double>(e.ValueMin));
      EXPECT_EQ(r.ValueMax, static_cast<double>(e.ValueMax));
      EXPECT_EQ(r.VolumeMin, static_cast<double>(e.VolumeMin));
      EXPECT_EQ(r.VolumeMax, static_cast<double>(e.VolumeMax));
    }
  }
}

TEST(ColumnSummary, FiftyYearsOfDaysTakeWellUnderTwoMegabytes) {
  const TSeries series = DaySeries(Days(13050, 1234));
  TColumnSummary summary;
  summary.Build(series);
  EXPECT_LT(summary.Bytes(), 2u << 20);
  EXPECT_EQ(summary.Range(16384, 0).ValueMax, 1234);
  EXPECT_EQ(summary.Range(16384, 1).ValueMax, 0);
}

TEST(ColumnView, ThePointerTakesTheNewestDayOfItsColumnAndTheDayItsVertex) {
  const TChartView view = Columns(4, 10);  // column 10 at x 0
  EXPECT_EQ(ViewDayUnderPointer(0, view, 1000), 43);
  EXPECT_EQ(ViewDayUnderPointer(5, view, 1000), 63);
  EXPECT_EQ(ViewDayUnderPointer(5, view, 62), 61);  // the column holds the last day
  EXPECT_EQ(DayVertexX(40, view), 1);
  EXPECT_EQ(DayVertexX(63, view), 6);
  // One day a cell: the documented rule.
  EXPECT_EQ(ViewDayUnderPointer(25, {10, 3, 10}, 1000), 5);
  EXPECT_EQ(DayVertexX(5, {10, 3, 10}), 30);
}

// The strip's note of which day of a column it shows: the newest of the
// column's days, the column's length and its first dated day; the last
// column may be short; none in a view of a day a cell or past the days.
TEST(ColumnView, TheNoteSaysWhichDayOfTheColumnTheStripShows) {
  std::vector<long double> values = Days(10, 100);
  TSeries series = DaySeries(values);  // dates 19970101 + i: 1 .. 10 Jan 1997
  series.At(4).R4 = 0;                 // day 4 has no date
  struct Case {
    int32_t day, days;
    std::optional<TColumnNote> note;
  };
  const Case cases[] = {
      {3, 4, TColumnNote{"Newest of 4 days", "from 1 / 1 / 97"}},
      {7, 4, TColumnNote{"Newest of 4 days", "from 6 / 1 / 97"}},  // its first day undated
      {9, 4, TColumnNote{"Newest of 2 days", "from 9 / 1 / 97"}},  // the short last column
      {9, 16, TColumnNote{"Newest of 10 days", "from 1 / 1 / 97"}},
      {5, 4, TColumnNote{"Day 2 of 4 days", "from 6 / 1 / 97"}},
      {10, 4, std::nullopt},
      {-1, 4, std::nullopt},
      {3, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " of " + std::to_string(c.days));
    EXPECT_EQ(ColumnNote(c.day, Columns(c.days), series), c.note);
  }
  const TSeries nine = DaySeries(Days(9, 100));
  EXPECT_EQ(ColumnNote(8, Columns(4), nine), (TColumnNote{"Column of 1 day", ""}));
}

// A column whose newest days are holidays (no open or close for the
// company, no volume for the market) shows its newest traded day; a column
// without one, and a view of a day a cell, keep the day the pointer gives.
TEST(ColumnView, TheStripShowsTheNewestTradedDayOfTheColumn) {
  TSeries company = DaySeries(Days(12, 100));
  TSeries market = DaySeries(Days(12, 2000), Days(12, 500));
  for (const int32_t holiday : {6, 7, 11}) company.At(holiday).R2 = 0;
  for (const int32_t holiday : {7, 8, 9, 10, 11}) market.At(holiday).R3 = 0;
  struct Case {
    int32_t day, days;
    bool companyShown;
    int32_t shown;
  };
  const Case cases[] = {
      {7, 4, true, 5},     // its two newest days are holidays
      {11, 4, true, 10},   // the short last column
      {11, 4, false, 11},  // the market has no day in that column: the pointer's
      {7, 4, false, 6},    // the market alone
      {3, 4, true, 3},     // the newest is traded
      {7, 1, true, 7},     // a day a cell: the documented day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " of " + std::to_string(c.days));
    EXPECT_EQ(
        ShownDayOfColumn(c.day, Columns(c.days), c.companyShown ? &company : nullptr, &market),
        c.shown);
  }
}

}  // namespace
