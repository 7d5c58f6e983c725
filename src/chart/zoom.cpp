#include "chart/zoom.h"

#include <algorithm>
#include <string>

#include "platform/trace.h"
#include "store/real48.h"

namespace {

void SetZoomedScroller(TScroller& scroller, int16_t dayWidth, int32_t dayCount, int16_t width) {
  scroller.XRange = ScrollRange(dayCount, width, dayWidth);
  scroller.XUnit = dayWidth;
  scroller.XPage = 5;
}

}  // namespace

void ZoomInAt(int16_t& dayWidth, TScroller& scroller, int16_t width, int16_t x, int32_t dayCount) {
  if (width / 4.0L > 2 * dayWidth) {
    dayWidth = static_cast<int16_t>(2 * dayWidth);
  } else {
    dayWidth = static_cast<int16_t>(width / 4);
  }
  // A window under 4 pixels wide would give no cell width at all; every
  // division by DayWidth relies on it being at least 1.
  if (dayWidth < 1) dayWidth = 1;
  SetZoomedScroller(scroller, dayWidth, dayCount, width);
  const Real48 across = static_cast<long double>(width) / dayWidth;
  const Real48 rightOfPointer = static_cast<long double>(width - x) / dayWidth;
  Trace(std::to_string(RoundToInt32(across)));
  scroller.ScrollBy(RoundToInt32(across - (rightOfPointer + 1)));
}

bool ZoomOutOf(int16_t& dayWidth, TScroller& scroller, int16_t width, int32_t dayCount) {
  if (dayCount == 0) return false;
  const int16_t before = dayWidth;
  const Real48 across = static_cast<long double>(width) / dayWidth;
  const int32_t fitting = width / dayCount;
  if (dayWidth / 2 > fitting) {
    dayWidth = static_cast<int16_t>(dayWidth / 2);
  } else {
    dayWidth = static_cast<int16_t>(fitting - 1);
  }
  if (dayWidth < 1) dayWidth = 1;
  // At the floor (one pixel a day, more days than pixels) the cells cannot
  // narrow: moving a window back would only jump away from the days in view.
  const bool atFloor = dayWidth == before;
  SetZoomedScroller(scroller, dayWidth, dayCount, width);
  if (!atFloor) scroller.ScrollBy(1 - static_cast<int64_t>(RoundToInt32(across)));
  return true;
}

void FitNewChart(int16_t dayWidth, TScroller& scroller, int16_t width, int32_t dayCount) {
  scroller.XUnit = dayWidth;
  scroller.XRange = ScrollRange(dayCount, width, dayWidth);
  scroller.ScrollTo(scroller.XRange);
}

namespace {

void SetColumnScroller(TScroller& scroller, int32_t days, int32_t dayCount, int16_t width) {
  scroller.XRange = ScrollRange(ColumnCount(dayCount, days), width, 1);
  scroller.XUnit = 1;
  scroller.XPage = 5;
}

}  // namespace

namespace {

// The fewest days a column that show every day in `width` pixels: an even
// number (a column then starts on a block of two days of the summary), so
// that the whole period fills more of the window than the next power of two
// would (20 years at 1280 pixels: 870 columns of 6 days, not 653 of 8).
int32_t WholePeriodDays(int32_t dayCount, int16_t width) {
  const int32_t fewest = (dayCount + width - 1) / width;
  return std::max(2, fewest + fewest % 2);
}

// The column under x keeps its place: its first day is the first of the
// column under x again, or lies inside it.
void KeepColumnAt(TScroller& scroller, int64_t x, int32_t oldDays, int32_t newDays) {
  const int64_t day = (static_cast<int64_t>(scroller.XPos) + x) * oldDays;
  scroller.XPos = 0;
  const int64_t position = day / newDays - x;
  scroller.ScrollTo(position > 0 ? position : 0);
}

}  // namespace

bool ZoomOutColumns(int32_t& days, TScroller& scroller, int16_t width, int32_t dayCount) {
  if (width < 1 || ColumnCount(dayCount, days) <= width) return false;
  // Twice the days a column, or the whole period's days when those fit first.
  const int32_t old = days;
  days = std::min(days * 2, WholePeriodDays(dayCount, width));
  SetColumnScroller(scroller, days, dayCount, width);
  // The old view's right edge stays: it ends the new view.
  KeepColumnAt(scroller, width, old, days);
  return true;
}

void ZoomInColumns(int32_t& days, TScroller& scroller, int16_t width, int16_t x, int32_t dayCount) {
  if (days <= 1) return;
  // The next of the steps 1, 2, 4, 8 ... below: half the days, or from the
  // whole period's even number the power of two below it (6 gives 4).
  const int32_t old = days;
  int32_t next = 1;
  while (next * 2 < old) next *= 2;
  days = next;
  SetColumnScroller(scroller, days, dayCount, width);
  KeepColumnAt(scroller, std::clamp<int64_t>(x, 0, width), old, days);
}

TWholePeriod WholePeriodView(int32_t dayCount, int16_t width) {
  TWholePeriod view;
  if (dayCount <= 0 || width < 1) return view;
  if (dayCount <= width) {
    view.DayWidth = static_cast<int16_t>(std::clamp(width / dayCount, 1, std::max(width / 4, 1)));
    return view;
  }
  view.Days = WholePeriodDays(dayCount, width);
  return view;
}
