#include "chart/zoom.h"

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
