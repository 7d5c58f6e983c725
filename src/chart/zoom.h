// Zoom, scroll and pointer arithmetic of the chart window: how the mouse
// buttons change DayWidth and the scroller, and which day lies under the
// pointer. The window's handlers guard these with ZoomBusy and repaint.
#pragma once

#include <cstdint>

#include "chart/chart_layout.h"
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

// Past one day a pixel: views of `days` days a column (2, 4, 8 ..., and
// the whole period's even number), one column a pixel, the scroller
// counting columns (unit 1, over the columns' ScrollRange, page steps of
// 5). These steps write no trace line.
//
// Zoom out from one day a pixel or from a column view: twice the days a
// column, or the whole period's days when that is fewer, the view moving
// left so that the old view's right edge stays the right edge (with twice
// the days, the old view fills the right half of the window). Only while
// the whole period does not fit (false otherwise).
bool ZoomOutColumns(int32_t& days, TScroller& scroller, int16_t width, int32_t dayCount);

// Zoom in from a column view about client x: the next power of two below
// the days a column (half of a power of two), the column under the pointer
// staying under it; at 1 day a column the view is the documented one of
// DayWidth 1, positions in days again.
void ZoomInColumns(int32_t& days, TScroller& scroller, int16_t width, int16_t x, int32_t dayCount);

// The view that shows the whole period at once: the widest day cell that
// fits every day (at most a quarter of the width, the deepest zoom), or one
// pixel a column of the fewest days a column that fit, rounded up to an even
// number (more of the window filled than by a power of two; a column then
// starts on one of the summary's blocks of two days).
struct TWholePeriod {
  int16_t DayWidth = 1;
  int32_t Days = 1;
};
TWholePeriod WholePeriodView(int32_t dayCount, int16_t width);
