// Where the trace console opens: beside the main window when the screen has
// room at its right or left, else below it, else over the lower right of
// the charts. Never over the window's menu bar, and within the screen
// (made smaller when the screen is too small for it).
#pragma once

struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TScreenRect&) const = default;
};

// window: the main window's frame; menuBottom: the screen y just below its
// menu bar; screen: the screen's available area; width, height: the
// console's frame size.
TScreenRect PlaceConsole(const TScreenRect& window, int menuBottom, const TScreenRect& screen,
                         int width, int height);
