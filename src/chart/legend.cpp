/*
 * Measures and draws a chart's legend on a canvas. DrawLegend takes its box from LegendBox, paints
 * the paper, then the border, then a swatch and a name for each entry. Both get the row height
 * from RowHeight, which keeps the rows inside the measured box.
 */
#include "chart/legend.h"

#include <algorithm>

#include "chart/chart_layout.h"

namespace {

constexpr int32_t kPad = 4;
constexpr int32_t kSwatch = 18;
constexpr int32_t kSwatchGap = 6;
constexpr TColor kPaper{255, 255, 255};
constexpr TPen kBorderPen{1, {150, 150, 150}};

int32_t RowHeight(ICanvas& canvas) {
  return canvas.TextHeight() + 2;
}

// Fills the box with level strokes as wide as the box is high (or as high
// as it is wide, for a tall one): the canvas has lines only, and a stroke's
// square ends reach half its width past its end points.
void Fill(ICanvas& canvas, const TLegendBox& box) {
  const int32_t width = box.Right - box.Left, height = box.Bottom - box.Top;
  const int32_t stroke = std::min(width, height);
  if (stroke <= 0) return;
  canvas.SelectPen({stroke, kPaper});
  for (int32_t top = box.Top;; top += stroke) {
    // The last stroke is pulled up to end at the bottom edge. A box 30 wide and 70 high from 0
    // gets strokes centred at 15, 45 and 55, the last overlapping the one before.
    const int32_t y = std::min(top, box.Bottom - stroke) + stroke / 2;
    canvas.MoveTo(Low16(box.Left + stroke / 2), Low16(y));
    // Ends are drawn in by half a stroke because the square ends reach out again. In a tall box
    // both ends fall on one point, and the square alone fills the width.
    canvas.LineTo(Low16(box.Right - (stroke - stroke / 2)), Low16(y));
    if (top + stroke >= box.Bottom) break;
  }
}

}  // namespace

TLegendBox LegendBox(ICanvas& canvas, int32_t left, int32_t top,
                     const std::vector<TLegendEntry>& entries) {
  int32_t text = 0;
  // The widest name sets the width for all rows.
  for (const TLegendEntry& entry : entries)
    text = std::max<int32_t>(text, canvas.TextWidth(entry.Name));
  const auto rows = static_cast<int32_t>(entries.size());
  return {left, top, left + 2 * kPad + kSwatch + kSwatchGap + text,
          top + 2 * kPad + rows * RowHeight(canvas)};
}

void DrawLegend(ICanvas& canvas, int32_t left, int32_t top,
                const std::vector<TLegendEntry>& entries) {
  if (entries.empty()) return;
  const TLegendBox box = LegendBox(canvas, left, top, entries);
  // The paper goes down first, or it would cover the left and top border.
  Fill(canvas, box);
  canvas.SelectPen(kBorderPen);
  canvas.MoveTo(Low16(box.Left), Low16(box.Top));
  canvas.LineTo(Low16(box.Right), Low16(box.Top));
  canvas.LineTo(Low16(box.Right), Low16(box.Bottom));
  canvas.LineTo(Low16(box.Left), Low16(box.Bottom));
  canvas.LineTo(Low16(box.Left), Low16(box.Top));
  const int32_t row = RowHeight(canvas);
  int32_t y = box.Top + kPad;
  for (const TLegendEntry& entry : entries) {
    const int32_t middle = y + row / 2;
    const int32_t x = box.Left + kPad;
    if (entry.Bars) {
      canvas.SelectPen({1, entry.Pen.Color});
      // Five small bars, each of three strokes side by side with a pixel between bars. Where i is
      // 0, 8 or 16 the bar is 5 high, otherwise 8.
      for (int32_t i = 0; i < kSwatch; i += 4) {
        for (int32_t j = 0; j < 3; ++j) {
          canvas.MoveTo(Low16(x + i + j), Low16(middle + 4));
          canvas.LineTo(Low16(x + i + j), Low16(middle + 4 - (i % 8 ? 8 : 5)));
        }
      }
    } else {
      canvas.SelectPen(entry.Pen);
      canvas.MoveTo(Low16(x), Low16(middle));
      canvas.LineTo(Low16(x + kSwatch), Low16(middle));
    }
    canvas.SetTextColor(entry.Pen.Color);
    // RowHeight adds two pixels to the text, so starting one down leaves one above and one below.
    canvas.TextOut(Low16(x + kSwatch + kSwatchGap), Low16(y + 1), entry.Name);
    y += row;
  }
}
