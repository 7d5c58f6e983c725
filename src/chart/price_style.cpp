#include "chart/price_style.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "chart/column_chart.h"

namespace {

void Take(TPriceRange& range, long double price) {
  if (!(price > 0)) return;
  if (!range.Found || price < range.Low) range.Low = price;
  if (!range.Found || price > range.High) range.High = price;
  range.Found = true;
}

// A day's figure as the line takes it: none when it is zero, or has no
// place on the mapping.
bool HasFigure(const Real48& figure, const TPriceScale& price) {
  return !figure.IsZero() && price.Drawable(figure);
}

void DrawDayCloses(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TPriceScale& price) {
  int32_t x = view.DayWidth * (view.Position - 1);
  if (x < 0) x = 0;
  const int32_t originX = view.OriginX();
  const int32_t end = originX + frame.Width();
  bool first = true;
  int32_t height = 0;
  for (; x <= end; x += view.DayWidth) {
    const int32_t d = x / view.DayWidth;
    if (d >= series.Count()) break;
    const Real48& close = series.At(d).R2;
    const bool figure = HasFigure(close, price);
    // Until the first figure there is no height to carry on from.
    if (!figure && first) continue;
    if (figure) height = price.Height(close);
    const int16_t y = Low16(price.Baseline - height);
    if (first) canvas.MoveTo(Low16(x - originX), y);
    const int16_t right = Low16(x + view.DayWidth - originX);
    if (figure) {
      canvas.LineTo(right, y);
    } else {
      canvas.MoveTo(right, y);
    }
    first = false;
  }
}

void DrawColumnCloses(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                      const TColumnSummary& summary, const TPriceScale& price) {
  const int32_t columns = ColumnCount(summary.DayCount(), view.Days);
  const int32_t end = view.Position + frame.Width() / view.DayWidth;
  bool first = true;
  int32_t height = 0;  // where the line stands
  for (int32_t c = std::max(view.Position - 1, 0); c <= end && c < columns; ++c) {
    const TColumnRange r = summary.Range(view.Days, c);
    const int16_t x = Low16((static_cast<int64_t>(c) + 1 - view.Position) * view.DayWidth);
    // On a log scale a column's lowest close may have no place; its highest
    // then stands alone.
    const long double high = r.ValueMax;
    const long double low = price.Drawable(r.ValueMin) ? r.ValueMin : high;
    if (high == 0 || !price.Drawable(high)) {
      if (!first) canvas.MoveTo(x, Low16(price.Baseline - height));
      continue;
    }
    int32_t near = price.Height(low), far = price.Height(high);
    if (!first && std::abs(height - far) < std::abs(height - near)) std::swap(near, far);
    if (first) {
      canvas.MoveTo(x, Low16(price.Baseline - near));
    } else {
      canvas.LineTo(x, Low16(price.Baseline - near));
    }
    if (far != near || first) canvas.LineTo(x, Low16(price.Baseline - far));
    height = far;
    first = false;
  }
}

}  // namespace

TPriceRange VisiblePositiveCloses(const TChartFrame& frame, const TChartView& view,
                                  const TSeries& series, const TColumnSummary* columns) {
  TPriceRange range;
  const int32_t last = view.Position + frame.Width() / view.DayWidth - 1;
  if (view.Days <= 1) {
    int32_t i = std::max<int32_t>(static_cast<int16_t>(view.Position - 1), 0);
    for (; i <= last && i < series.Count(); ++i) Take(range, series.At(i).R2);
    return range;
  }
  std::optional<TColumnSummary> local;
  const TColumnSummary& summary = SummaryOf(series, columns, local);
  const int32_t count = ColumnCount(summary.DayCount(), view.Days);
  for (int32_t c = std::max(view.Position - 1, 0); c <= last && c < count; ++c) {
    const TColumnRange r = summary.Range(view.Days, c);
    Take(range, r.ValueMin);
    Take(range, r.ValueMax);
  }
  return range;
}

void DrawCloseLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TColumnSummary* columns, const TPen& pen,
                   const TPriceScale& price) {
  canvas.SelectPen(pen);
  if (view.Days <= 1) return DrawDayCloses(canvas, frame, view, series, price);
  std::optional<TColumnSummary> local;
  DrawColumnCloses(canvas, frame, view, SummaryOf(series, columns, local), price);
}
