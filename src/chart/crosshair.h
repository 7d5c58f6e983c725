// The crosshair: a thin vertical line through both charts at the vertex of
// the day under the pointer (the day the readout shows), and in the upper
// chart a horizontal line at the pointer's height with its price at the
// right edge. It is drawn
// over the finished charts, so moving it repaints only the strips it
// leaves and enters.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_scene.h"

inline constexpr TPen kCrosshairPen{1, {0, 96, 176}};

struct TCrosshair {
  bool Shown = false;
  int16_t X = 0;       // client x of the vertical line
  int16_t Bottom = 0;  // the line runs from y 0 to here
  bool PriceShown = false;
  int16_t PriceY = 0;     // the pointer's y: the price's tick
  std::string PriceText;  // in dollars
};

// The crosshair at day `day` (the readout's MouseDay) for the pointer at
// client height y in a drawing `height` pixels high, with the company line
// drawn at `price` (its price only when the pointer is within the upper
// chart's two bands). None when the day's vertex is outside the window.
TCrosshair CrosshairAt(const TChartFrame& frame, const TChartView& view, const TPriceScale& price,
                       int32_t day, int16_t y, int16_t height);

void DrawCrosshair(ICanvas& canvas, const TChartFrame& frame, const TCrosshair& crosshair);

// The client rectangles a crosshair covers (to repaint only those), as
// left, top, right, bottom: its vertical line, and its horizontal line with
// the price (textHeight the canvas's height of a line of text).
struct TCrosshairArea {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TCrosshairArea LineArea(const TCrosshair& crosshair);
TCrosshairArea PriceArea(const TChartFrame& frame, const TCrosshair& crosshair, int32_t textHeight);
