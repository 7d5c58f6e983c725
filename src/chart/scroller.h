// The main window's scroller: the horizontal scroll position in days, the
// pixels per position step and the highest position. The chart's geometry
// reads it; the zoom and scroll handlers change it; the window's scroll bar
// shows it.
//
// The position never leaves 0 .. XRange when it is moved. Setting a smaller
// range does not move it by itself; the next scroll brings it back in range
// (every zoom scrolls right after setting the range).
#pragma once

#include <algorithm>
#include <cstdint>

// What a scroll bar asks for; everything else a scroll bar can send is Other.
enum class TScrollRequest { LineLeft, LineRight, PageLeft, PageRight, Thumb, Other };

struct TScroller {
  int32_t XPos = 0;      // index of the first visible day
  int16_t XUnit = 10;    // pixels per position step
  int32_t XRange = 800;  // highest position
  int16_t YUnit = 0;
  int32_t YRange = 200;
  int32_t XLine = 1;  // line step
  int32_t XPage = 1;  // page step (5 after any zoom)
  bool TrackMode = true;
  bool AutoMode = false;

  // Logical x of the view's left edge: the drawing origin of a paint.
  int32_t OriginX() const { return XPos * XUnit; }

  // Moves to x limited to 0 .. XRange; true when the position changed.
  bool ScrollTo(int64_t x) {
    const auto limited = static_cast<int32_t>(std::clamp<int64_t>(x, 0, std::max(XRange, 0)));
    if (limited == XPos) return false;
    XPos = limited;
    return true;
  }
  bool ScrollBy(int64_t dx) { return ScrollTo(static_cast<int64_t>(XPos) + dx); }

  // A scroll bar message; thumb is the thumb's position for Thumb (dragged
  // or released: thumb tracking is always on).
  bool HandleScrollRequest(TScrollRequest request, int32_t thumb) {
    switch (request) {
      case TScrollRequest::LineLeft:
        return ScrollBy(-XLine);
      case TScrollRequest::LineRight:
        return ScrollBy(XLine);
      case TScrollRequest::PageLeft:
        return ScrollBy(-XPage);
      case TScrollRequest::PageRight:
        return ScrollBy(XPage);
      case TScrollRequest::Thumb:
        return ScrollTo(thumb);
      case TScrollRequest::Other:
        return false;
    }
    return false;
  }
};
