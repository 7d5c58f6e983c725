#include "chart/overlay_chart.h"

#include <algorithm>

namespace {

// Calls point(x, figure) for each vertex a line over per-day figures has in
// this view: client x of the vertex and its figure, 0 for none.
// scanned: only the days (columns) the scaling step scans, which end one
// before the last a line draws.
template <typename TPoint>
void ForEachVertex(const TChartFrame& frame, const TChartView& view, int32_t count,
                   const std::vector<double>& figures, TPoint point, bool scanned = false) {
  const int32_t width = frame.Width();
  count = std::min<int32_t>(count, static_cast<int32_t>(figures.size()));
  const int32_t end = view.Position + width / view.DayWidth - (scanned ? 1 : 0);
  if (view.Days <= 1) {
    for (int32_t d = std::max(view.Position - 1, 0); d <= end && d < count; ++d)
      point(static_cast<int64_t>(d + 1 - view.Position) * view.DayWidth, figures[d]);
    return;
  }
  const int32_t columns = ColumnCount(count, view.Days);
  for (int32_t c = std::max(view.Position - 1, 0); c <= end && c < columns; ++c) {
    // The column's newest day with a figure.
    const int32_t first = c * view.Days;
    double figure = 0;
    for (int32_t d = std::min(first + view.Days, count) - 1; d >= first && figure == 0; --d)
      figure = figures[d];
    point(static_cast<int64_t>(c + 1 - view.Position) * view.DayWidth, figure);
  }
}

template <typename THeight>
void DrawFigures(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                 const std::vector<double>& figures, const TPen& pen, int16_t baseline,
                 THeight height) {
  canvas.SelectPen(pen);
  // At one pixel a vertex a segment is one pixel across: it is drawn as an
  // upright step in its vertex's pixel column, from the last height to the
  // new one, which looks the same as the slanted line and costs a fraction
  // of stroking it.
  const bool steps = view.DayWidth == 1;
  bool first = true;
  int32_t y = 0;
  ForEachVertex(frame, view, static_cast<int32_t>(figures.size()), figures,
                [&](int64_t x, double figure) {
                  // No overlay has a figure of zero or below (a log scale
                  // could not place one).
                  if (figure <= 0) {
                    if (!first) canvas.MoveTo(Low16(x), Low16(baseline - y));
                    return;
                  }
                  const int32_t before = y;
                  y = height(figure);
                  if (first) {
                    // A flat start across its own cell, as the close line has.
                    canvas.MoveTo(Low16(x - view.DayWidth), Low16(baseline - y));
                    first = false;
                  } else if (steps) {
                    canvas.MoveTo(Low16(x), Low16(baseline - before));
                  }
                  canvas.LineTo(Low16(x), Low16(baseline - y));
                });
}

// The volume at the volume band's top: the highest in view, but no more
// than kOutlierRatio times the volume that nine in ten of the days in view
// stay under, so that one wild figure (a bad tick, a block trade) does not
// flatten every other bar; a taller bar is cut at the band's top.
constexpr double kOutlierRatio = 4;

double BandTop(const TChartFrame& frame, const TChartView& view,
               const std::vector<double>& volumes) {
  std::vector<double> seen;
  ForEachVertex(
      frame, view, static_cast<int32_t>(volumes.size()), volumes,
      [&](int64_t, double volume) {
        if (volume > 0) seen.push_back(volume);
      },
      true);
  if (seen.empty()) return 0;
  const double highest = *std::max_element(seen.begin(), seen.end());
  const auto ninth = seen.begin() + static_cast<std::ptrdiff_t>((seen.size() - 1) * 9 / 10);
  std::nth_element(seen.begin(), ninth, seen.end());
  return std::min(highest, kOutlierRatio * *ninth);
}

}  // namespace

TFigureRange VisibleRange(const TChartFrame& frame, const TChartView& view,
                          const std::vector<double>& figures) {
  TFigureRange range;
  ForEachVertex(
      frame, view, static_cast<int32_t>(figures.size()), figures,
      [&](int64_t, double figure) {
        if (figure == 0) return;
        if (range.Low == 0 || figure < range.Low) range.Low = figure;
        if (figure > range.High) range.High = figure;
      },
      true);
  return range;
}

double FirstFigureInView(const TChartView& view, const std::vector<double>& figures) {
  for (size_t d = static_cast<size_t>(std::max(view.FirstDay(), 0)); d < figures.size(); ++d)
    if (figures[d] != 0) return figures[d];
  return 0;
}

TFigureRange AveragesInView(const TChartFrame& frame, const TChartView& view,
                            const std::array<const std::vector<double>*, 2>& averages) {
  TFigureRange all;
  for (const std::vector<double>* figures : averages) {
    if (!figures) continue;
    const TFigureRange r = VisibleRange(frame, view, *figures);
    if (r.Low == 0) continue;
    if (all.Low == 0 || r.Low < all.Low) all.Low = r.Low;
    all.High = std::max(all.High, r.High);
  }
  return all;
}

void FitAverages(TChartFrame& frame, const TChartView& view,
                 const std::array<const std::vector<double>*, 2>& averages) {
  // A line without a figure has no prices to fit averages to.
  if (frame.ValueMin.IsZero() || frame.Band <= 0) return;
  const TFigureRange r = AveragesInView(frame, view, averages);
  const long double pixels = 2.0L * frame.Band;
  const long double low = frame.ValueMin;
  const long double high = low + static_cast<long double>(frame.ValueScale) * pixels;
  if (r.Low == 0 || (r.Low >= low && r.High <= high)) return;
  const long double lowest = std::min<long double>(low, r.Low);
  frame.ValueMin = lowest;
  frame.ValueScale = (std::max<long double>(high, r.High) - lowest) / pixels;
}

void DrawAverageLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                     const std::vector<double>& figures, const TPen& pen,
                     const TPriceScale& price) {
  DrawFigures(canvas, frame, view, figures, pen, price.Baseline,
              [&](double figure) { return price.Height(figure); });
}

TRelativeScale ScaleRelative(const TChartFrame& frame, const TChartView& view,
                             const std::vector<double>& figures) {
  const double base = FirstFigureInView(view, figures);
  const TFigureRange range = VisibleRange(frame, view, figures);
  if (base == 0 || range.Low == 0) return {};
  TRelativeScale relative;
  relative.Drawn = true;
  relative.Factor = 100.0L / base;
  relative.Min = range.Low * relative.Factor;
  const long double pixels = 2.0L * frame.Band;
  relative.Scale = pixels > 0 ? (range.High - range.Low) * relative.Factor / pixels : 0.0L;
  return relative;
}

void DrawRelativeLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                      const std::vector<double>& figures, const TRelativeScale& scale,
                      const TPen& pen, int16_t baseline) {
  const long double low = scale.Min;
  const long double step = scale.Scale.IsZero() ? 1.0L : static_cast<long double>(scale.Scale);
  DrawFigures(canvas, frame, view, figures, pen, baseline, [&](double figure) {
    return std::max(RoundToInt32((figure * scale.Factor - low) / step), 0);
  });
}

void DrawVolumeBars(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& company, const TColumnSummary* columns, const TPen& pen,
                    int16_t baseline) {
  const bool byColumn = view.Days > 1;
  if (byColumn && (!columns || columns->DayCount() != company.Count())) return;
  const int32_t band = VolumeBandHeight(frame);
  if (band <= 0) return;
  // Each vertex's volume: the day's, or the column's highest.
  std::vector<double> volumes;
  if (byColumn) {
    volumes.assign(static_cast<size_t>(company.Count()), 0.0);
    const int32_t count = ColumnCount(company.Count(), view.Days);
    for (int32_t c = std::max(view.Position - 1, 0);
         c <= view.Position + frame.Width() / view.DayWidth && c < count; ++c)
      volumes[static_cast<size_t>(std::min(c * view.Days + view.Days, company.Count()) - 1)] =
          columns->Range(view.Days, c).VolumeMax;
  } else {
    const int32_t end =
        std::min(view.Position + frame.Width() / view.DayWidth + 1, company.Count());
    volumes.assign(static_cast<size_t>(std::max(end, 0)), 0.0);
    for (int32_t d = std::max(view.Position - 1, 0); d < end; ++d)
      volumes[static_cast<size_t>(d)] = company.At(d).R3;
  }
  canvas.SelectPen(pen);
  const double top = BandTop(frame, view, volumes);
  if (top <= 0) return;
  // Bars two thirds of a cell wide, drawn as one-pixel strokes so that their
  // edges fall on whole pixels whatever the pen's caps.
  const int32_t barWidth = std::clamp<int32_t>(view.DayWidth * 2 / 3, 1, 48);
  ForEachVertex(frame, view, static_cast<int32_t>(volumes.size()), volumes,
                [&](int64_t x, double volume) {
                  if (volume <= 0) return;
                  const int32_t h = std::clamp(RoundToInt32(volume / top * band), 1, band);
                  for (int32_t i = 0; i < barWidth; ++i) {
                    const int16_t bx = Low16(x - barWidth / 2 + i);
                    canvas.MoveTo(bx, baseline);
                    canvas.LineTo(bx, Low16(baseline - h + 1));
                  }
                });
}
