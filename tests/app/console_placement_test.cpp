/*
 * Checks where PlaceConsole puts a console of a wanted size, given the window, its menu bar's
 * bottom edge and the screen. Each row compares the whole rectangle, so a shrunken size is checked
 * along with the position.
 */
#include "app/console_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceConsole, BesideTheWindowWhereThereIsRoomElseOverItsChartsBelowTheMenuBar) {
  const TScreenRect screen{0, 0, 1920, 1080};
  const struct {
    const char* name;
    TScreenRect window;
    // A y coordinate on the screen, not a height: 150 for a window whose top is at 100.
    int menuBottom;
    int width, height;
    TScreenRect expected;
  } cases[] = {
      {"room at the right", {0, 0, 1200, 900}, 50, 560, 360, {1200, 0, 560, 360}},
      {"room at the left only", {700, 100, 1200, 900}, 150, 560, 360, {140, 100, 560, 360}},
      {"room below only", {100, 0, 1700, 600}, 50, 560, 360, {100, 600, 560, 360}},
      {"maximised", {0, 0, 1920, 1080}, 52, 560, 360, {1360, 720, 560, 360}},
      {"beside, kept on the screen", {0, 900, 1200, 900}, 950, 560, 360, {1200, 720, 560, 360}},
      // A screen too small: the console shrinks, its top below the menu bar.
      {"tiny screen", {0, 0, 640, 480}, 40, 800, 600, {0, 40, 640, 440}},
  };
  for (const auto& c : cases) {
    // A window 640 wide selects the small screen, so a new row of that width gets it too.
    const TScreenRect on = c.window.Width == 640 ? TScreenRect{0, 0, 640, 480} : screen;
    const TScreenRect got = PlaceConsole(c.window, c.menuBottom, on, c.width, c.height);
    EXPECT_EQ(got, c.expected) << c.name << ": " << got.Left << "," << got.Top << " " << got.Width
                               << "x" << got.Height;
  }
}

}  // namespace
