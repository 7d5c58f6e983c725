/*
 * Turns keys into scroller moves and wheel deltas into whole days or zooms, carrying what is left
 * of each delta in a separate remainder for zooming, pixels and angles.
 */
#include "chart/navigation.h"

#include <cstdlib>

bool ScrollForKey(TChartKey key, TScroller& scroller, int16_t width, int16_t dayWidth) {
  // A dayWidth of zero, or a window under two days wide, still pages by one day.
  const int32_t page = dayWidth > 0 && width / dayWidth > 1 ? width / dayWidth : 1;
  switch (key) {
    case TChartKey::DayLeft:
      return scroller.ScrollBy(-1);
    case TChartKey::DayRight:
      return scroller.ScrollBy(1);
    case TChartKey::PageLeft:
      return scroller.ScrollBy(-page);
    case TChartKey::PageRight:
      return scroller.ScrollBy(page);
    case TChartKey::First:
      return scroller.ScrollTo(0);
    case TChartKey::Last:
      return scroller.ScrollTo(scroller.XRange);
    case TChartKey::None:
    case TChartKey::ZoomIn:
    case TChartKey::ZoomOut:
      return false;
  }
  return false;
}

namespace {

constexpr int32_t kNotch = 120;

int32_t Larger(int32_t a, int32_t b) {
  // Equal sizes give b, so callers put the preferred axis second.
  return std::abs(a) > std::abs(b) ? a : b;
}

// Whole steps of `size` taken out of `rest`, rounding toward zero.
int32_t TakeSteps(int32_t& rest, int32_t size) {
  // Division truncates, so the remainder keeps its sign: -130 by 120 gives -1 and leaves -10.
  const int32_t steps = rest / size;
  rest -= steps * size;
  return steps;
}

}  // namespace

TWheelStep TWheelAccumulator::Add(int32_t angleX, int32_t angleY, int32_t pixelX, int32_t pixelY,
                                  int16_t dayWidth, bool zoom) {
  TWheelStep step;
  if (zoom) {
    zoomAngle_ += Larger(angleY, angleX);
    step.Zooms = TakeSteps(zoomAngle_, kNotch);
    return step;
  }
  const int32_t pixels = Larger(pixelX, pixelY);
  if (pixels != 0) {
    pixels_ -= pixels;
    step.Days = TakeSteps(pixels_, dayWidth > 0 ? dayWidth : 1);
    return step;
  }
  // Multiplying before dividing lets part of a notch scroll: 40 * 3 = 120 is one day back.
  angle_ -= Larger(angleX, angleY) * kDaysPerNotch;
  step.Days = TakeSteps(angle_, kNotch);
  return step;
}
