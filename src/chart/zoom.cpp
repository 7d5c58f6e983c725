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

bool ZoomOutColumns(int32_t& days, TScroller& scroller, int16_t width, int32_t dayCount) {
  if (width < 1 || ColumnCount(dayCount, days) <= width) return false;
  days *= 2;
  SetColumnScroller(scroller, days, dayCount, width);
  // A window of the old columns is half a window of the new ones.
  const int64_t left = static_cast<int64_t>(scroller.XPos) - width;
  scroller.XPos = 0;
  scroller.ScrollTo(left > 0 ? left / 2 : 0);
  return true;
}

void ZoomInColumns(int32_t& days, TScroller& scroller, int16_t width, int16_t x, int32_t dayCount) {
  if (days <= 1) return;
  days /= 2;
  SetColumnScroller(scroller, days, dayCount, width);
  // The column under x becomes two, the first of them under x.
  const int64_t at = std::clamp<int64_t>(x, 0, width);
  const int64_t position = 2 * static_cast<int64_t>(scroller.XPos) + at;
  scroller.XPos = 0;
  scroller.ScrollTo(position);
}

TWholePeriod WholePeriodView(int32_t dayCount, int16_t width) {
  TWholePeriod view;
  if (dayCount <= 0 || width < 1) return view;
  if (dayCount <= width) {
    view.DayWidth = static_cast<int16_t>(std::clamp(width / dayCount, 1, std::max(width / 4, 1)));
    return view;
  }
  while (ColumnCount(dayCount, view.Days) > width) view.Days *= 2;
  return view;
}
