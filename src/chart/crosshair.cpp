#include "chart/crosshair.h"

namespace {
constexpr int32_t kGap = 3;     // between the horizontal line and the price
constexpr int32_t kMargin = 3;  // text to the right edge
}  // namespace

TCrosshair CrosshairAt(const TChartFrame& frame, const TChartView& view, const TPriceScale& price,
                       int32_t day, int16_t y, int16_t height) {
  TCrosshair c;
  const int64_t x = DayVertexX(day, view);
  if (x < 0 || x > frame.Width() || y < 0 || y >= height) return c;
  c.Shown = true;
  c.X = Low16(x);
  c.Bottom = height;
  if (price.Shown && y <= price.Baseline && y >= price.Baseline - 2 * price.Band) {
    // Read back through the mapping the line was drawn with; as many
    // decimals as a pixel's worth there tells apart.
    c.PriceText = ScaleText(price.PriceAt(y) / 1000, price.PixelWorth(y) / 1000, 3);
    c.PriceShown = true;
    c.PriceY = y;
  }
  return c;
}

void DrawCrosshair(ICanvas& canvas, const TChartFrame& frame, const TCrosshair& c) {
  if (!c.Shown) return;
  canvas.SelectPen(kCrosshairPen);
  canvas.MoveTo(c.X, 0);
  canvas.LineTo(c.X, c.Bottom);
  if (!c.PriceShown) return;
  const int32_t textWidth = canvas.TextWidth(c.PriceText);
  const int32_t textX = frame.Width() - kMargin - textWidth;
  canvas.MoveTo(0, c.PriceY);
  canvas.LineTo(Low16(textX - kGap), c.PriceY);
  canvas.SetTextColor(kCrosshairPen.Color);
  canvas.TextOut(Low16(textX), Low16(c.PriceY - canvas.TextHeight() / 2), c.PriceText);
}

TCrosshairArea LineArea(const TCrosshair& c) {
  if (!c.Shown) return {};
  return {c.X - 1, 0, c.X + 2, c.Bottom + 1};
}

TCrosshairArea PriceArea(const TChartFrame& frame, const TCrosshair& c, int32_t textHeight) {
  if (!c.Shown || !c.PriceShown) return {};
  return {0, c.PriceY - textHeight / 2 - 2, frame.Width(), c.PriceY + textHeight / 2 + 3};
}
