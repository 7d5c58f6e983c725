/*
 * Turns a scroll position into the date at the right edge and back, so the place survives a change
 * in the number of days. Both ways use the same count of days across.
 */
#include "chart/kept_view.h"

#include <algorithm>

#include "chart/zoom.h"
#include "store/real48.h"

namespace {

int32_t DaysAcross(int16_t width, int16_t dayWidth) {
  // At least one day, even in a window narrower than a day.
  return dayWidth > 0 ? std::max(width / dayWidth, 1) : 1;
}

}  // namespace

int32_t NewestDayInView(const TSeries& series, int32_t position, int16_t width, int16_t dayWidth) {
  const int32_t count = series.Count();
  if (count == 0) return 0;
  const int32_t last = std::clamp(position + DaysAcross(width, dayWidth) - 1, 0, count - 1);
  return RoundToInt32(series.At(last).R4);
}

int32_t PositionForNewestDay(const TSeries& series, int32_t newestDay, int16_t width,
                             int16_t dayWidth) {
  // The series is in date order: the last day not after newestDay.
  int32_t index = -1;
  for (int32_t i = 0; i < series.Count() && RoundToInt32(series.At(i).R4) <= newestDay; ++i)
    index = i;
  const int32_t range = ScrollRange(series.Count(), width, dayWidth);
  // With 60 days across and the date at index 79, the position is 20. If every day is later, index
  // stays -1 and the clamp gives 0.
  return std::clamp(index + 1 - DaysAcross(width, dayWidth), 0, range);
}
