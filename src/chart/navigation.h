// The chart's keyboard and wheel: which scroll or zoom a key or a wheel turn
// stands for. Scrolls move the scroller directly (limited to its range);
// zooms are handed back to the window, which runs them through ZoomIn and
// ZoomOut so that they trace and compute exactly as the mouse buttons do.
#pragma once

#include <cstdint>

#include "chart/scroller.h"

enum class TChartKey { None, DayLeft, DayRight, PageLeft, PageRight, First, Last, ZoomIn, ZoomOut };

// Scrolls for a scrolling key: one day, one window of days (`width` pixels
// at dayWidth, at least one day), or to either end. True when the view
// moved; zoom keys and None do nothing here.
bool ScrollForKey(TChartKey key, TScroller& scroller, int16_t width, int16_t dayWidth);

// What a stretch of wheel turns comes to.
struct TWheelStep {
  int32_t Days = 0;   // to scroll: negative towards the first day
  int32_t Zooms = 0;  // with Ctrl: positive zooms in, negative out
};

// Turns wheel deltas into days and zooms. A notch (120 eighths of a degree)
// scrolls kDaysPerNotch days or zooms once; touchpads' pixel deltas scroll
// by the pixels moved, a day per DayWidth pixels. Parts of a step are kept
// for the next event, so that fine-grained wheels add up as notches do.
// Turning away from the user, or a touchpad swiped right, goes back in time.
class TWheelAccumulator {
 public:
  static constexpr int32_t kDaysPerNotch = 3;

  // angleX/angleY and pixelX/pixelY as the wheel event reports them; the
  // pixel deltas win when there are any. Of the two axes the larger counts.
  TWheelStep Add(int32_t angleX, int32_t angleY, int32_t pixelX, int32_t pixelY, int16_t dayWidth,
                 bool zoom);

 private:
  int32_t angle_ = 0;  // eighths of a degree not yet used
  int32_t pixels_ = 0;
  int32_t zoomAngle_ = 0;
};
