#include "chart/zoom.h"

#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/trace.h"
#include "support/recording_trace.h"

namespace {

using Lines = std::vector<std::string>;

// The documented examples; the range is where the last day meets the right
// edge (648 div DayWidth cells across), and the scroll stays within it.
TEST(Zoom, WorkedExamplesOfA648PixelWindow) {
  struct Case {
    bool in;
    int16_t x;
    int32_t days;
    int16_t before, after;
    Lines trace;
    int32_t start, range, end;
  };
  const Case cases[] = {
      {true, 300, 1000, 10, 20, {"32"}, 100, 968, 114},  // +14
      {true, 300, 1000, 80, 160, {"4"}, 100, 996, 101},  // +1
      {true, 300, 1000, 160, 162, {"4"}, 100, 996, 101},
      {true, 0, 1000, 10, 20, {"32"}, 100, 968, 99},  // -1
      {false, 0, 250, 10, 5, {}, 100, 121, 36},       // -64
      {false, 0, 50, 10, 11, {}, 100, 0, 0},          // all 50 days fit
      {false, 0, 2000, 1, 1, {}, 1000, 1352, 1000},   // at the floor: stays
      {false, 0, 2000, 2, 1, {}, 1000, 1352, 677},    // -323
      {false, 0, 2000, 3, 1, {}, 1000, 1352, 785},    // -215
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in ? "in" : "out") + " from " + std::to_string(c.before) +
                 " with N " + std::to_string(c.days));
    TRecordingTrace trace;
    TScroller scroller;
    scroller.XRange = 5000;
    scroller.XPos = c.start;
    int16_t dayWidth = c.before;
    if (c.in) {
      ZoomInAt(dayWidth, scroller, 648, c.x, c.days);
    } else {
      EXPECT_TRUE(ZoomOutOf(dayWidth, scroller, 648, c.days));
    }
    EXPECT_EQ(dayWidth, c.after);
    EXPECT_EQ(trace.Lines, c.trace);
    EXPECT_EQ(scroller.XUnit, c.after);
    EXPECT_EQ(scroller.XRange, c.range);
    EXPECT_EQ(scroller.XPage, 5);
    EXPECT_EQ(scroller.XPos, c.end);
  }
}

TEST(Zoom, TheRangeEndsWithTheLastDayAtTheRightEdge) {
  struct Case {
    int32_t days;
    int16_t width, dayWidth;
    int32_t range;
  };
  const Case cases[] = {
      {0, 648, 10, 0},         {64, 648, 10, 0}, {65, 648, 10, 1}, {2610, 1280, 1, 1330},
      {2610, 1280, 320, 2606}, {10, 3, 4, 10},  // no whole cell across: every day is a step
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollRange(c.days, c.width, c.dayWidth), c.range);
}

TEST(Zoom, ANewChartStartsAtDayZeroOrOnItsNewestDays) {
  TScroller scroller;
  scroller.XPos = 300;
  FitNewChart(2, scroller, 1280, 500);  // 500 days at 2 pixels fit
  EXPECT_EQ(scroller.XUnit, 2);
  EXPECT_EQ(scroller.XRange, 0);
  EXPECT_EQ(scroller.XPos, 0);
  FitNewChart(1, scroller, 1280, 2610);  // ten years at 1 pixel do not
  EXPECT_EQ(scroller.XRange, 1330);
  EXPECT_EQ(scroller.XPos, 1330);
}

TEST(Zoom, RepeatedZoomInEndsAtFourDaysAcross) {
  TRecordingTrace trace;
  TScroller scroller;
  int16_t dayWidth = 10;
  std::vector<int> widths;
  for (int i = 0; i < 6; ++i) {
    ZoomInAt(dayWidth, scroller, 648, 300, 500);
    widths.push_back(dayWidth);
  }
  EXPECT_EQ(widths, (std::vector<int>{20, 40, 80, 160, 162, 162}));
  EXPECT_EQ(trace.Lines, (Lines{"32", "16", "8", "4", "4", "4"}));
}

TEST(Zoom, TheScrollIsLimitedToTheNewRange) {
  TRecordingTrace trace;
  TScroller scroller;
  scroller.XPos = 700;
  int16_t dayWidth = 10;
  ZoomOutOf(dayWidth, scroller, 250, 100);  // -24 from 700, but the range is now 100 - 50
  EXPECT_EQ(dayWidth, 5);
  EXPECT_EQ(scroller.XPos, 50);
  ZoomOutOf(dayWidth, scroller, 250, 100);  // 1 wide: all 100 fit
  EXPECT_EQ(dayWidth, 1);
  EXPECT_EQ(scroller.XPos, 0);

  // With no series a zoom in still changes the width; range 0 puts the view at 0.
  scroller.XPos = 30;
  ZoomInAt(dayWidth, scroller, 648, 600, 0);
  EXPECT_EQ(scroller.XRange, 0);
  EXPECT_EQ(scroller.XPos, 0);
}

TEST(Zoom, ZoomOutWithoutDaysChangesNothing) {
  TScroller scroller;
  int16_t dayWidth = 10;
  EXPECT_FALSE(ZoomOutOf(dayWidth, scroller, 648, 0));
  EXPECT_EQ(dayWidth, 10);
  EXPECT_EQ(scroller.XUnit, 10);
  EXPECT_EQ(scroller.XRange, 800);
  EXPECT_EQ(scroller.XPage, 1);
}

TEST(Zoom, DayCountIsTheCompanysElseTheMarkets) {
  EXPECT_EQ(ZoomDayCount(120, 300), 120);
  EXPECT_EQ(ZoomDayCount(0, 300), 300);
  EXPECT_EQ(ZoomDayCount(0, 0), 0);
}

TEST(Zoom, DayUnderThePointer) {
  struct Case {
    int16_t x, dayWidth;
    int32_t position, day;
  };
  const Case cases[] = {
      {0, 10, 0, 0},    {9, 10, 0, 0},           {10, 10, 0, 1},
      {647, 10, 0, 64}, {25, 10, 5, 7},          {-5, 10, 3, 3},  // division truncates toward zero
      {-25, 10, 0, -2}, {500, 1, 32700, -32336},                  // held in 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " at " + std::to_string(c.position));
    EXPECT_EQ(DayUnderPointer(c.x, c.dayWidth, c.position), c.day);
  }
}

TEST(Scroller, ScrollBarRequestsMoveByStepsWithinTheRange) {
  struct Case {
    TScrollRequest request;
    int32_t page, start, thumb, after;
    bool changed;
  };
  const Case cases[] = {
      {TScrollRequest::LineRight, 1, 10, 0, 11, true},
      {TScrollRequest::LineLeft, 1, 10, 0, 9, true},
      {TScrollRequest::PageRight, 1, 10, 0, 11, true},
      {TScrollRequest::PageRight, 5, 10, 0, 15, true},
      {TScrollRequest::PageLeft, 5, 10, 0, 5, true},
      {TScrollRequest::PageLeft, 5, 3, 0, 0, true},
      {TScrollRequest::LineLeft, 1, 0, 0, 0, false},
      {TScrollRequest::PageRight, 5, 98, 0, 100, true},
      {TScrollRequest::LineRight, 1, 100, 0, 100, false},
      {TScrollRequest::Thumb, 1, 10, 42, 42, true},
      {TScrollRequest::Thumb, 1, 10, 400, 100, true},
      {TScrollRequest::Other, 1, 10, 42, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.request)) + " from " + std::to_string(c.start));
    TScroller scroller;
    scroller.XRange = 100;
    scroller.XPage = c.page;
    scroller.XPos = c.start;
    EXPECT_EQ(scroller.HandleScrollRequest(c.request, c.thumb), c.changed);
    EXPECT_EQ(scroller.XPos, c.after);
  }
}

}  // namespace

namespace {

// Past one day a pixel and back, on a 648-pixel window over 3000 days: each
// step's days a column, scroll position (in columns past DayWidth 1) and
// range; zoom-ins about x 100. Nothing is traced.
TEST(Zoom, ColumnsOfSeveralDaysBeyondOneDayAPixelAndBack) {
  struct Step {
    bool in;
    int32_t days, position, range;
  };
  const Step steps[] = {
      {false, 2, 676, 852},  // from day 2000: the old view in the right half
      {false, 4, 14, 102},   // (676 - 648) / 2
      {false, 6, 0, 0},      // not 8: 500 columns of 6 days already fit
      {true, 4, 50, 102},    // 100 * 6 / 4 - 100: the column under x 100 stays there
      {true, 2, 200, 852},   // 2 * 50 + 100
      {true, 1, 500, 2352},  // days again, at DayWidth 1
  };
  TRecordingTrace trace;
  TScroller scroller;
  scroller.XUnit = 1;
  scroller.XRange = 2352;
  scroller.XPos = 2000;
  int32_t days = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.in ? "in to " : "out to ") + std::to_string(s.days));
    if (s.in) {
      ZoomInColumns(days, scroller, 648, 100, 3000);
    } else {
      EXPECT_TRUE(ZoomOutColumns(days, scroller, 648, 3000));
    }
    EXPECT_EQ(days, s.days);
    EXPECT_EQ(scroller.XPos, s.position);
    EXPECT_EQ(scroller.XRange, s.range);
    EXPECT_EQ(scroller.XUnit, 1);
    EXPECT_EQ(scroller.XPage, 5);
  }
  EXPECT_TRUE(trace.Lines.empty());
  // Once everything fits there is no further step out; none in below 1.
  days = 6;
  EXPECT_FALSE(ZoomOutColumns(days, scroller, 648, 3000));
  EXPECT_EQ(days, 6);
  days = 1;
  ZoomInColumns(days, scroller, 648, 100, 3000);
  EXPECT_EQ(days, 1);
}

TEST(Zoom, TheWholePeriodTakesTheWidestCellOrTheFewestDaysAColumnThatFit) {
  struct Case {
    int32_t dayCount;
    int16_t width;
    int16_t dayWidth;
    int32_t days;
  };
  const Case cases[] = {
      {50, 648, 12, 1},                          // 648 div 50
      {3, 648, 162, 1},                          // no wider than the deepest zoom
      {648, 648, 1, 1},                          // one day a pixel exactly
      {649, 648, 1, 2},   {13050, 1280, 1, 12},  // fifty years of weekdays: 1088 columns
      {2600, 648, 1, 6},                         // 434 columns; 4 days a column would give 650
      {5218, 1280, 1, 6},                        // twenty years: 870 columns, not 653 of 8
      {3888, 648, 1, 6},                         // 6 exactly: 648 columns
      {1297, 648, 1, 4},                         // 3 rounded up to an even number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dayCount) + " days in " + std::to_string(c.width));
    const TWholePeriod whole = WholePeriodView(c.dayCount, c.width);
    EXPECT_EQ(whole.DayWidth, c.dayWidth);
    EXPECT_EQ(whole.Days, c.days);
  }
}

}  // namespace
