#include "chart/price_style.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "chart/column_chart.h"

namespace {

// The bars' pen: one pixel, so that the ticks and bodies stay crisp.
TPen BarPen(TColor color) {
  return {1, color};
}

THighLow DayHighLow(const THighLowSeries* highLow, int32_t day) {
  if (!highLow || day < 0 || day >= static_cast<int32_t>(highLow->size())) return {};
  return (*highLow)[static_cast<size_t>(day)];
}

void Take(TPriceRange& range, long double price) {
  if (!(price > 0)) return;
  if (!range.Found || price < range.Low) range.Low = price;
  if (!range.Found || price > range.High) range.High = price;
  range.Found = true;
}

// The days the documented line walks: from the day before the view through
// the last whose cell starts within the window, each with the client x of
// its cell's start.
template <typename TDayStep>
void ForDrawnDays(const TChartFrame& frame, const TChartView& view, int32_t count, TDayStep step) {
  int32_t x = view.DayWidth * (view.Position - 1);
  if (x < 0) x = 0;
  const int32_t originX = view.OriginX();
  const int32_t end = originX + frame.Width();
  for (; x <= end; x += view.DayWidth) {
    const int32_t d = x / view.DayWidth;
    if (d >= count) break;
    step(d, x - originX);
  }
}

void DrawDayCloses(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TPriceScale& price) {
  bool first = true;
  int32_t height = 0;
  ForDrawnDays(frame, view, series.Count(), [&](int32_t d, int32_t x) {
    const Real48& close = series.At(d).R2;
    const bool figure = !close.IsZero() && price.Drawable(close);
    // Until the first figure there is no height to carry on from.
    if (!figure && first) return;
    if (figure) height = price.Height(close);
    const int16_t y = Low16(price.Baseline - height);
    if (first) canvas.MoveTo(Low16(x), y);
    const int16_t right = Low16(x + view.DayWidth);
    if (figure) {
      canvas.LineTo(right, y);
    } else {
      canvas.MoveTo(right, y);
    }
    first = false;
  });
}

// One stroke of a range line: its client x and its lowest and highest
// figure (a High of 0: none).
struct TRangeStep {
  int16_t X = 0;
  long double Low = 0, High = 0;
};

// Each step's range as a stroke of a TRangeLine (chart/column_chart.h).
void DrawRangeSteps(ICanvas& canvas, const std::vector<TRangeStep>& steps,
                    const TPriceScale& price) {
  TRangeLine line(canvas, price.Baseline);
  for (const TRangeStep& s : steps) {
    // On a log scale a lowest figure may have no place; the highest then
    // stands alone.
    const long double low = price.Drawable(s.Low) ? s.Low : s.High;
    if (s.High == 0 || !price.Drawable(s.High)) {
      line.Skip(s.X);
    } else {
      line.Range(s.X, price.Height(low), price.Height(s.High));
    }
  }
}

// The columns from the one before the view to the last starting in it.
std::vector<TRangeStep> ColumnSteps(const TChartFrame& frame, const TChartView& view,
                                    const TColumnSummary& summary) {
  std::vector<TRangeStep> steps;
  const int32_t columns = ColumnCount(summary.DayCount(), view.Days);
  const int32_t end = view.Position + frame.Width() / view.DayWidth;
  for (int32_t c = std::max(view.Position - 1, 0); c <= end && c < columns; ++c) {
    const TColumnRange r = summary.Range(view.Days, c);
    steps.push_back({Low16((static_cast<int64_t>(c) + 1 - view.Position) * view.DayWidth),
                     r.ValueMin, r.ValueMax});
  }
  return steps;
}

std::vector<TRangeStep> DaySteps(const TChartFrame& frame, const TChartView& view,
                                 const TCompanyPrices& prices) {
  std::vector<TRangeStep> steps;
  ForDrawnDays(frame, view, prices.Series->Count(), [&](int32_t d, int32_t x) {
    const TColumnRange r = BarDayRange(*prices.Series, prices.HighLow, d);
    steps.push_back({Low16(x + view.DayWidth), r.ValueMin, r.ValueMax});
  });
  return steps;
}

// How far a bar's ticks and a candle's body reach either side of the day's
// vertex: about a third of the day, at least a pixel, at most 40.
int16_t BarHalfWidth(int16_t dayWidth) {
  return static_cast<int16_t>(std::clamp(dayWidth * 3 / 10, 1, 40));
}

void Stroke(ICanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  canvas.MoveTo(Low16(x1), Low16(y1));
  canvas.LineTo(Low16(x2), Low16(y2));
}

// A sane day's four prices as client rows.
struct TBarRows {
  int32_t Open, High, Low, Close;
};

// The wide days: bars or candles, each kind of day in its own pass so the
// pen changes at most three times.
void DrawBars(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
              const TCompanyPrices& prices, const TPen& pen, const TPriceScale& price) {
  const TSeries& series = *prices.Series;
  const int16_t half = BarHalfWidth(view.DayWidth);
  const bool candles = prices.Style == TPriceStyle::Candles;
  enum class TKind { CloseAlone, Up, Down };
  auto eachDay = [&](TKind kind, auto draw) {
    ForDrawnDays(frame, view, series.Count(), [&](int32_t d, int32_t x) {
      const TDayPoint& p = series.At(d);
      if (p.R2.IsZero()) return;
      const int32_t vertex = x + view.DayWidth;
      const THighLow range = DayHighLow(prices.HighLow, d);
      if (!IsSaneBar(p.R1, p.R2, range)) {
        if (kind == TKind::CloseAlone && price.Drawable(p.R2)) {
          const int32_t y = price.Y(p.R2);
          Stroke(canvas, vertex - half, y, vertex + half, y);
        }
        return;
      }
      const TKind dayKind = !candles || p.R2 >= p.R1 ? TKind::Up : TKind::Down;
      if (kind != dayKind) return;
      draw(vertex, TBarRows{price.Y(p.R1), price.Y(range.High), price.Y(range.Low), price.Y(p.R2)});
    });
  };
  canvas.SelectPen(BarPen(pen.Color));
  eachDay(TKind::CloseAlone, [](int32_t, const TBarRows&) {});
  if (!candles) {
    eachDay(TKind::Up, [&](int32_t x, const TBarRows& r) {
      Stroke(canvas, x, r.Low, x, r.High);
      Stroke(canvas, x - half, r.Open, x, r.Open);
      Stroke(canvas, x, r.Close, x + half, r.Close);
    });
    return;
  }
  // y grows downwards: a body's top is the higher of open and close.
  canvas.SelectPen(BarPen(kUpCandleColor));
  eachDay(TKind::Up, [&](int32_t x, const TBarRows& r) {
    const int32_t top = std::min(r.Open, r.Close), bottom = std::max(r.Open, r.Close);
    Stroke(canvas, x, r.High, x, top);
    Stroke(canvas, x, bottom, x, r.Low);
    if (top == bottom) return Stroke(canvas, x - half, top, x + half, top);
    // Hollow: the outline alone.
    canvas.MoveTo(Low16(x - half), Low16(top));
    canvas.LineTo(Low16(x + half), Low16(top));
    canvas.LineTo(Low16(x + half), Low16(bottom));
    canvas.LineTo(Low16(x - half), Low16(bottom));
    canvas.LineTo(Low16(x - half), Low16(top));
  });
  canvas.SelectPen(BarPen(kDownCandleColor));
  eachDay(TKind::Down, [&](int32_t x, const TBarRows& r) {
    const int32_t top = std::min(r.Open, r.Close), bottom = std::max(r.Open, r.Close);
    Stroke(canvas, x, r.High, x, top);
    Stroke(canvas, x, bottom, x, r.Low);
    // Filled: one stroke a pixel column.
    for (int32_t column = x - half; column <= x + half; ++column)
      Stroke(canvas, column, top, column, bottom);
  });
}

// The bar styles' summary: the one given when it is of the series, else
// one built into local.
const TColumnSummary& BarSummaryOf(const TCompanyPrices& prices,
                                   std::optional<TColumnSummary>& local) {
  if (prices.Bars && prices.Bars->DayCount() == prices.Series->Count()) return *prices.Bars;
  local.emplace();
  local->Build(BarDayRanges(*prices.Series, prices.HighLow));
  return *local;
}

}  // namespace

TColumnRange BarDayRange(const TSeries& series, const THighLowSeries* highLow, int32_t day) {
  const TDayPoint& p = series.At(day);
  if (p.R2.IsZero()) return {};
  const THighLow range = DayHighLow(highLow, day);
  const auto close = static_cast<double>(p.R2);
  if (!IsSaneBar(p.R1, p.R2, range)) return {close, close, 0, 0};
  return {static_cast<double>(range.Low), static_cast<double>(range.High), 0, 0};
}

std::vector<TColumnRange> BarDayRanges(const TSeries& series, const THighLowSeries* highLow) {
  std::vector<TColumnRange> ranges;
  ranges.reserve(static_cast<size_t>(series.Count()));
  for (int32_t d = 0; d < series.Count(); ++d) ranges.push_back(BarDayRange(series, highLow, d));
  return ranges;
}

TPriceRange VisiblePrices(const TChartFrame& frame, const TChartView& view,
                          const TCompanyPrices& prices) {
  TPriceRange range;
  const TSeries& series = *prices.Series;
  const bool bars = prices.Style != TPriceStyle::CloseLine;
  const int32_t last = view.Position + frame.Width() / view.DayWidth - 1;
  if (view.Days <= 1) {
    int32_t i = std::max<int32_t>(static_cast<int16_t>(view.Position - 1), 0);
    for (; i <= last && i < series.Count(); ++i) {
      if (!bars) {
        Take(range, series.At(i).R2);
        continue;
      }
      const TColumnRange r = BarDayRange(series, prices.HighLow, i);
      Take(range, r.ValueMin);
      Take(range, r.ValueMax);
    }
    return range;
  }
  std::optional<TColumnSummary> local;
  const TColumnSummary& summary =
      bars ? BarSummaryOf(prices, local) : SummaryOf(series, prices.Closes, local);
  const int32_t count = ColumnCount(summary.DayCount(), view.Days);
  for (int32_t c = std::max(view.Position - 1, 0); c <= last && c < count; ++c) {
    const TColumnRange r = summary.Range(view.Days, c);
    Take(range, r.ValueMin);
    Take(range, r.ValueMax);
  }
  return range;
}

void DrawCloseLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TColumnSummary* closes, const TPen& pen,
                   const TPriceScale& price) {
  canvas.SelectPen(pen);
  if (view.Days <= 1) return DrawDayCloses(canvas, frame, view, series, price);
  std::optional<TColumnSummary> local;
  DrawRangeSteps(canvas, ColumnSteps(frame, view, SummaryOf(series, closes, local)), price);
}

void DrawPrices(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                const TCompanyPrices& prices, const TPen& pen, const TPriceScale& price) {
  if (prices.Style == TPriceStyle::CloseLine)
    return DrawCloseLine(canvas, frame, view, *prices.Series, prices.Closes, pen, price);
  if (BarsFit(view)) return DrawBars(canvas, frame, view, prices, pen, price);
  canvas.SelectPen(BarPen(pen.Color));
  if (view.Days <= 1) return DrawRangeSteps(canvas, DaySteps(frame, view, prices), price);
  std::optional<TColumnSummary> local;
  DrawRangeSteps(canvas, ColumnSteps(frame, view, BarSummaryOf(prices, local)), price);
}
