/*
 * Cuts the console to the screen's size, then tries the right, the left and the space below, and
 * takes the first gap that is large enough.
 */
#include "app/console_placement.h"

#include <algorithm>

TScreenRect PlaceConsole(const TScreenRect& window, int menuBottom, const TScreenRect& screen,
                         int width, int height) {
  TScreenRect place{0, 0, std::min(width, screen.Width), std::min(height, screen.Height)};
  // The height is already cut to the screen's, so the upper bound is never below the lower one, as
  // std::clamp requires.
  const auto clampTop = [&](int top) {
    return std::clamp(top, screen.Top, screen.Bottom() - place.Height);
  };
  // With the window ending at 1300 on a screen ending at 1920, a width of 600 fits.
  if (screen.Right() - window.Right() >= place.Width) {
    place.Left = window.Right();
    place.Top = clampTop(window.Top);
  } else if (window.Left - screen.Left >= place.Width) {
    place.Left = window.Left - place.Width;
    place.Top = clampTop(window.Top);
  } else if (screen.Bottom() - window.Bottom() >= place.Height) {
    place.Left = std::clamp(window.Left, screen.Left, screen.Right() - place.Width);
    place.Top = window.Bottom();
  } else {
    // No room outside the window: its lower right corner, below the menu bar.
    const int top = std::max(menuBottom, screen.Top);
    place.Height = std::min(place.Height, std::max(0, screen.Bottom() - top));
    place.Left = screen.Right() - place.Width;
    place.Top = std::max(top, screen.Bottom() - place.Height);
  }
  return place;
}
