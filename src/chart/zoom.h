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

// The highest scroll position: the one that puts the last day at the right
// edge of a window `width` pixels wide (0 when every day fits), so the view
// never scrolls past the end of the series into empty cells.
inline int32_t ScrollRange(int32_t dayCount, int16_t width, int16_t dayWidth) {
  const int32_t across = dayWidth > 0 ? width / dayWidth : 0;
  return dayCount > across ? dayCount - across : 0;
}

// Both zooms leave the scroller at the new cell width, over ScrollRange,
// with page steps of 5 days.
//
// Zoom in about client x in a window `width` pixels wide: DayWidth doubles
// while a cell is narrower than an eighth of the width, then becomes a
// quarter of it. Writes the number of cells across the window as a trace
// line, then scrolls so that the clicked day stays near the pointer.
void ZoomInAt(int16_t& dayWidth, TScroller& scroller, int16_t width, int16_t x, int32_t dayCount);

// Zoom out: DayWidth halves while the half is still wider than the width at
// which all days fit, else becomes that width less one (at least 1); the
// view moves left by one window of the old cells, less one; at the floor,
// where DayWidth stays as it was, the view stays where it is. Does nothing
// (false) when there are no days.
bool ZoomOutOf(int16_t& dayWidth, TScroller& scroller, int16_t width, int32_t dayCount);

// A new chart of dayCount days at dayWidth: the scroller at that width over
// ScrollRange, at position 0 when every day fits, else on the newest days.
void FitNewChart(int16_t dayWidth, TScroller& scroller, int16_t width, int32_t dayCount);
