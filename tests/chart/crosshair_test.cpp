#include "chart/crosshair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_canvas.h"

namespace {

// A 648 x 488 window (band 97: the upper chart spans y -5 to its baseline
// 189) at 10 pixels a day from day 5; the company line's minimum is 1.000
// dollars and a pixel is worth 2 thousandths.
struct CrosshairTest : testing::Test {
  TChartFrame frame = MakeChartFrame({0, 0, 648, 488});
  TChartView view{10, 5, 10};
  TPriceScale price{true, Real48(1000.0L), Real48(2.0L), 189, 97};
};

TEST_F(CrosshairTest, TheLineStandsAtTheVertexOfTheReadoutsDay) {
  struct Case {
    int32_t day;
    int16_t y;
    bool shown;
    int16_t x;
    const char* price;  // nullptr: none
  };
  const Case cases[] = {
      {7, 100, true, 30, "1.178"},  // (7 + 1) * 10 - 50; 1000 + (189 - 100) * 2
      {7, 189, true, 30, "1.000"},  // on the baseline
      {7, 0, true, 30, "1.378"},    // the window's top
      {7, 190, true, 30, nullptr},  // below the upper chart: the strip and the market
      {7, 400, true, 30, nullptr},
      {4, 100, true, 0, "1.178"},   // the day before the view ends at its left edge
      {3, 100, false, 0, nullptr},  // further left: out of view
      {68, 100, true, 640, "1.178"},
      {69, 100, false, 0, nullptr},  // its vertex is past the right edge
      {7, 440, false, 0, nullptr},   // the pointer below the drawing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " at y " + std::to_string(c.y));
    const TCrosshair crosshair = CrosshairAt(frame, view, price, c.day, c.y, 440);
    EXPECT_EQ(crosshair.Shown, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(crosshair.X, c.x);
    EXPECT_EQ(crosshair.Bottom, 440);
    EXPECT_EQ(crosshair.PriceShown, c.price != nullptr);
    if (c.price) {
      EXPECT_EQ(crosshair.PriceText, c.price);
    }
  }
  // No company line drawn: no price.
  price.Shown = false;
  EXPECT_FALSE(CrosshairAt(frame, view, price, 7, 100, 440).PriceShown);
}

TEST_F(CrosshairTest, DrawnAsTwoThinLinesAndThePriceAtTheRightEdge) {
  TRecordingCanvas canvas;
  const TCrosshair crosshair = CrosshairAt(frame, view, price, 7, 100, 440);
  DrawCrosshair(canvas, frame, crosshair);
  // "1.178" is 35 pixels wide, 3 from the edge; the horizontal line stops 3 before it.
  EXPECT_EQ(canvas.Calls,
            (std::vector<std::string>{"pen 1 0,96,176", "move 30,0", "line 30,440", "move 0,100",
                                      "line 607,100", "color 0,96,176", "text 610,93 1.178"}));
  // What a move repaints: the old and new line's strips, never the whole window.
  const TCrosshairArea line = LineArea(crosshair);
  EXPECT_EQ(line.Right - line.Left, 3);
  const TCrosshairArea row = PriceArea(frame, crosshair, 14);
  EXPECT_LE(row.Bottom - row.Top, 20);
  EXPECT_GE(row.Top, 100 - 7 - 2);

  TRecordingCanvas hidden;
  DrawCrosshair(hidden, frame, CrosshairAt(frame, view, price, 69, 100, 440));
  EXPECT_TRUE(hidden.Calls.empty());
}

}  // namespace
