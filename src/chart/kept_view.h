// The view a session keeps: the newest day in view, as a date, so that the
// view can be put back over a series that has grown or shrunk since.
#pragma once

#include <cstdint>

#include "chart/chart_layout.h"

// The date of the day at the right edge of a window `width` pixels wide
// (the last day when the series ends before it); 0 for an empty series.
int32_t NewestDayInView(const TSeries& series, int32_t position, int16_t width, int16_t dayWidth);

// The scroll position that puts the day of `newestDay` (or the last day
// before it) at the right edge, within 0 .. ScrollRange.
int32_t PositionForNewestDay(const TSeries& series, int32_t newestDay, int16_t width,
                             int16_t dayWidth);
