/*
 * Scales and draws a series whose columns may stand for several days, reading one range a column
 * from a TColumnSummary. ScaleSeries goes first: it writes the minimums and scales into the shared
 * frame, and DrawSeriesLine turns figures into heights with them. TRangeLine carries the line's
 * last point from column to column and picks each stroke by it.
 */
#include "chart/column_chart.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The visible columns and the one before them, as the documented scan and
// lines take days.
int32_t FirstColumn(const TChartView& view) {
  return std::max(view.Position - 1, 0);
}

int32_t Height(double figure, const Real48& min, const Real48& scale) {
  // The scale is figure per pixel and must not be zero. A figure under the minimum is held at 0,
  // so it lies on the baseline.
  return std::max(RoundToInt32((static_cast<long double>(figure) - min) / scale), 0);
}

}  // namespace

const TColumnSummary& SummaryOf(const TSeries& series, const TColumnSummary* summary,
                                std::optional<TColumnSummary>& local) {
  // The match is by day count alone: a caller that changes figures but not the count must rebuild
  // its summary. The result may refer to local, which has to outlive it.
  if (summary && summary->DayCount() == series.Count()) return *summary;
  local.emplace();
  local->Build(series);
  return *local;
}

void ScaleColumns(TChartFrame& frame, const TChartView& view, const TColumnSummary& summary) {
  TColumnRange all;
  const int32_t last = view.Position + frame.Width() / view.DayWidth - 1;
  const int32_t columns = ColumnCount(summary.DayCount(), view.Days);
  for (int32_t c = FirstColumn(view); c <= last && c < columns; ++c)
    all = MergeRanges(all, summary.Range(view.Days, c));
  frame.ValueMin = all.ValueMin;
  frame.VolumeMin = all.VolumeMin;
  const long double pixels = 2.0L * frame.Band;
  const Real48 valueMax = all.ValueMax, volumeMax = all.VolumeMax;
  // With Band 100 and values from 40 to 60 this gives 20 / 200 = 0.1 a pixel. A Band of 0 gives
  // scale 0 instead of a division by zero.
  frame.ValueScale = pixels != 0 ? (valueMax - frame.ValueMin) / pixels : 0.0L;
  frame.VolumeScale = pixels != 0 ? (volumeMax - frame.VolumeMin) / pixels : 0.0L;
}

void DrawColumnLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                    const TColumnSummary& summary, const TPen& pen, int16_t baseline,
                    TChartFigure figure) {
  const bool value = figure == TChartFigure::Value;
  const Real48& min = value ? frame.ValueMin : frame.VolumeMin;
  Real48& scale = value ? frame.ValueScale : frame.VolumeScale;
  // A flat range leaves the scale at zero, and Height divides by it. The 1 goes into the caller's
  // frame, since scale is a reference.
  if (scale.IsZero()) scale = 1.0L;
  canvas.SelectPen(pen);
  const int32_t columns = ColumnCount(summary.DayCount(), view.Days);
  // One column further than ScaleColumns reads, so the line runs on past the right edge: at width
  // 600, one pixel a day and position 100, column 700 stands at x 601. Its figures have no part in
  // the scale.
  const int32_t end = view.Position + frame.Width() / view.DayWidth;
  TRangeLine line(canvas, baseline);
  for (int32_t c = FirstColumn(view); c <= end && c < columns; ++c) {
    const TColumnRange r = summary.Range(view.Days, c);
    const double high = value ? r.ValueMax : r.VolumeMax;
    const double low = value ? r.ValueMin : r.VolumeMin;
    const int16_t x = Low16((static_cast<int64_t>(c) + 1 - view.Position) * view.DayWidth);
    // Merging passes over zeros, so a highest figure of 0 marks a column without any.
    if (high == 0) {
      line.Skip(x);
    } else {
      line.Range(x, Height(low, min, scale), Height(high, min, scale));
    }
  }
}

void TRangeLine::Skip(int16_t x) {
  if (first_) return;
  canvas_.MoveTo(x, Low16(baseline_ - y_));
  moved_ = true;
  x_ = x;
}

void TRangeLine::Range(int16_t x, int32_t low, int32_t high) {
  int32_t near = low, far = high;
  // Start at the extreme closer to the line. From 50 with range 20 to 60, 60 is 10 away and 20 is
  // 30 away, so near becomes 60 and far 20.
  if (!first_ && std::abs(y_ - far) < std::abs(y_ - near)) std::swap(near, far);
  if (first_) {
    canvas_.MoveTo(x, Low16(baseline_ - near));
    canvas_.LineTo(x, Low16(baseline_ - far));
  } else if (!moved_ && x == x_ + 1) {
    const bool within = std::min(near, far) <= y_ && y_ <= std::max(near, far);
    canvas_.MoveTo(x, Low16(baseline_ - (within ? near : y_)));
    canvas_.LineTo(x, Low16(baseline_ - far));
  } else {
    canvas_.LineTo(x, Low16(baseline_ - near));
    if (far != near) canvas_.LineTo(x, Low16(baseline_ - far));
  }
  // The line now stands at the far extreme, which the next step measures its distances from.
  y_ = far;
  x_ = x;
  first_ = false;
  moved_ = false;
}

void ScaleSeries(TChartFrame& frame, const TChartView& view, const TSeries& series,
                 const TColumnSummary* summary) {
  if (view.Days <= 1) return ScaleChart(frame, view, series);
  std::optional<TColumnSummary> local;
  ScaleColumns(frame, view, SummaryOf(series, summary, local));
}

void DrawSeriesLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                    const TSeries& series, const TColumnSummary* summary, const TPen& pen,
                    int16_t baseline, TChartFigure figure) {
  if (view.Days <= 1) {
    if (figure == TChartFigure::Value)
      return DrawValueLine(canvas, frame, view, series, pen, baseline);
    return DrawVolumeLine(canvas, frame, view, series, pen, baseline);
  }
  // Without a matching summary one is built for this call alone, so a caller drawing several lines
  // saves work by keeping its own.
  std::optional<TColumnSummary> local;
  DrawColumnLine(canvas, frame, view, SummaryOf(series, summary, local), pen, baseline, figure);
}
