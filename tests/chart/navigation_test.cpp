#include "chart/navigation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Navigation, KeysScrollByDaysWindowsAndToTheEnds) {
  struct Case {
    TChartKey key;
    int32_t start, after;
    bool moved;
  };
  // 648 pixels at 10 a day: a window is 64 days; the range is 100.
  const Case cases[] = {
      {TChartKey::DayLeft, 50, 49, true},    {TChartKey::DayRight, 50, 51, true},
      {TChartKey::PageLeft, 50, 0, true},    {TChartKey::PageRight, 20, 84, true},
      {TChartKey::PageRight, 50, 100, true}, {TChartKey::First, 50, 0, true},
      {TChartKey::Last, 50, 100, true},      {TChartKey::Last, 100, 100, false},
      {TChartKey::DayLeft, 0, 0, false},     {TChartKey::ZoomIn, 50, 50, false},
      {TChartKey::ZoomOut, 50, 50, false},   {TChartKey::None, 50, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.key)) + " from " + std::to_string(c.start));
    TScroller scroller;
    scroller.XRange = 100;
    scroller.XPos = c.start;
    EXPECT_EQ(ScrollForKey(c.key, scroller, 648, 10), c.moved);
    EXPECT_EQ(scroller.XPos, c.after);
  }
  // Cells wider than the window still page by a day.
  TScroller scroller;
  scroller.XRange = 100;
  EXPECT_TRUE(ScrollForKey(TChartKey::PageRight, scroller, 648, 400));
  EXPECT_EQ(scroller.XPos, 1);
}

TEST(Navigation, WheelTurnsAddUpToDaysAndZooms) {
  struct Event {
    int32_t angleX, angleY, pixelX, pixelY;
    bool ctrl;
    int32_t days, zooms;
  };
  // One wheel's events in order, with what each gives.
  const Event events[] = {
      {0, 120, 0, 0, false, -3, 0},   // a notch away from the user: back in time
      {0, -120, 0, 0, false, 3, 0},   //
      {0, 60, 0, 0, false, -1, 0},    // half a notch: a day and a half, one now
      {0, 60, 0, 0, false, -2, 0},    // the other half and the day kept
      {-120, 0, 0, 0, false, 3, 0},   // the horizontal wheel, to the right
      {30, -120, 0, 0, false, 3, 0},  // the larger axis counts
      {0, 0, 0, -25, false, 2, 0},    // a touchpad: 25 pixels at 10 a day, 5 kept
      {0, 120, 0, -5, false, 1, 0},   // pixel deltas win over the angle
      {0, 120, 0, 0, true, 0, 1},     // Ctrl: a zoom a notch
      {0, -240, 0, 0, true, 0, -2},   //
      {0, 60, 0, 0, true, 0, 0},      //
      {0, 60, 0, 0, true, 0, 1},      //
  };
  TWheelAccumulator wheel;
  int n = 0;
  for (const Event& e : events) {
    SCOPED_TRACE(n++);
    const TWheelStep step = wheel.Add(e.angleX, e.angleY, e.pixelX, e.pixelY, 10, e.ctrl);
    EXPECT_EQ(step.Days, e.days);
    EXPECT_EQ(step.Zooms, e.zooms);
  }
}

}  // namespace
