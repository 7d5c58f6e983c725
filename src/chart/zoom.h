// Zoom, scroll and pointer arithmetic of the chart window: how the mouse
// buttons change DayWidth and the scroller, and which day lies under the
// pointer. The window's handlers guard these with ZoomBusy and repaint.
#pragma once

#include <cstdint>

#include "chart/scroller.h"

// N of both zooms: the company series' day count, else the market series'.
inline int32_t ZoomDayCount(int32_t companyCount, int32_t marketCount) {
  return companyCount != 0 ? companyCount : marketCount;
}

// Zoom in about client x in a window `width` pixels wide: DayWidth doubles
// while a cell is narrower than an eighth of the width, then becomes a
// quarter of it. Writes the number of cells across the window as a trace
// line, then scrolls so that the clicked day stays near the pointer.
void ZoomInAt(int16_t& dayWidth, TScroller& scroller, int16_t width, int16_t x, int32_t dayCount);

// Zoom out: DayWidth halves while the half is still wider than the width at
// which all days fit, else becomes that width less one (at least 1); the
// view moves left by one window of the old cells, less one. Does nothing
// (false) when there are no days.
bool ZoomOutOf(int16_t& dayWidth, TScroller& scroller, int16_t width, int32_t dayCount);

// The day whose cell is under client x, as a 16-bit value.
inline int32_t DayUnderPointer(int16_t x, int16_t dayWidth, int32_t position) {
  return static_cast<int16_t>(static_cast<int16_t>(x / dayWidth) + position);
}
