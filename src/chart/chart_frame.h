// The state of one paint of the charts: the window's outer rectangle, the
// band height every vertical position derives from, and the minimum and scale
// of each line of the chart being drawn. Created for one paint, then dropped.
#pragma once

#include <cstdint>

#include "store/real48.h"

struct TWindowRect {
  int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;

  // Both as 16-bit values, as the geometry uses them.
  int16_t Width() const { return static_cast<int16_t>(Right - Left); }
  int16_t Height() const { return static_cast<int16_t>(Bottom - Top); }
};

struct TChartFrame {
  TWindowRect WindowRect;
  int32_t Band = 0;  // (bottom - top) div 5
  Real48 ValueMin, ValueScale;
  Real48 VolumeMin, VolumeScale;

  int16_t Width() const { return WindowRect.Width(); }
  int16_t Height() const { return WindowRect.Height(); }
};

// The frame of a paint of a window with this outer rectangle.
inline TChartFrame MakeChartFrame(const TWindowRect& rect) {
  TChartFrame frame;
  frame.WindowRect = rect;
  frame.Band = frame.Height() / 5;
  return frame;
}
