// The main window's scroller: the horizontal scroll position in days, the
// pixels per position step and the highest position. The chart's geometry
// reads it; the zoom and scroll handlers change it; the window's scroll bar
// shows it.
#pragma once

#include <cstdint>

struct TScroller {
  int32_t XPos = 0;     // index of the first visible day
  int16_t XUnit = 10;   // pixels per position step
  int32_t XRange = 800; // highest position
  int16_t YUnit = 0;
  int32_t YRange = 200;
  int32_t XLine = 1;    // line step
  int32_t XPage = 1;    // page step (5 after any zoom)
  bool TrackMode = true;
  bool AutoMode = false;
};
