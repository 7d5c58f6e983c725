/*
 * Draws the grid and the value and volume lines of a chart as canvas calls. DrawChart first has
 * ScaleChart store a minimum and a scale per line in the frame, then walks the days once for each
 * line, turning figures into heights above a baseline. The walk carries its running state in a
 * TPlotLine, so the days must be plotted in ascending order. Position is used directly as a day
 * index here, and Days is not read.
 */
#include "chart/chart_layout.h"

int32_t GridColumnStep(const TChartFrame& frame, const TChartView& view, int32_t minGap) {
  const auto cells = static_cast<int16_t>(frame.Width() / view.DayWidth);
  // At DayWidth 10, a width of 590 gives 59 cells and a step of 10, while 600 gives 60 cells and a
  // step of 50. The doubling below ends only because DayWidth is at least 1.
  int32_t vstep = cells < 60 ? view.DayWidth : 5 * view.DayWidth;
  while (vstep < minGap) vstep *= 2;
  return vstep;
}

void DrawGrid(ICanvas& canvas, const TChartFrame& frame, const TChartView& view, const TPen& pen,
              int32_t minGap) {
  canvas.SelectPen(pen);
  const int32_t width = frame.Width();
  // Below a band of 3 pixels the step is 0: no horizontal lines then.
  const int32_t step = frame.Band * 2 / 5;
  if (step > 0) {
    // A band of 100 gives a step of 40, so the lines run from 0 to 480.
    for (int32_t y = 0; y <= 5 * frame.Band; y += step) {
      canvas.MoveTo(0, Low16(y));
      canvas.LineTo(Low16(width), Low16(y));
    }
  }
  const int32_t vstep = GridColumnStep(frame, view, minGap);
  for (int32_t x = 0; x <= width; x += vstep) {
    canvas.MoveTo(Low16(x), 0);
    canvas.LineTo(Low16(x), frame.Height());
  }
}

void TakeExtremes(TExtremes& e, const TDayPoint& point) {
  const Real48& v = point.R3;
  const Real48& w = point.R2;
  if (v > e.VolumeMax || e.VolumeMax.IsZero()) e.VolumeMax = v;
  // A zero figure means no data, so it must not become the minimum and stretch the scale down to
  // 0.
  if (!v.IsZero() && (e.VolumeMin > v || e.VolumeMin.IsZero())) e.VolumeMin = v;
  if (w > e.ValueMax || e.ValueMax.IsZero()) e.ValueMax = w;
  if (!w.IsZero() && (e.ValueMin > w || e.ValueMin.IsZero())) e.ValueMin = w;
}

void ScaleChart(TChartFrame& frame, const TChartView& view, const TSeries& series) {
  TExtremes e;
  // Starts one day early because the line enters the view from the previous day's vertex.
  int32_t i = static_cast<int16_t>(view.Position - 1);
  if (i < 0) i = 0;
  const int32_t last = view.Position + frame.Width() / view.DayWidth - 1;
  for (; i <= last && i < series.Count(); ++i) TakeExtremes(e, series.At(i));
  frame.ValueMin = e.ValueMin;
  frame.VolumeMin = e.VolumeMin;
  // A band of 0 (a window under 5 pixels high) leaves the scales 0, which
  // plotting replaces by 1, instead of dividing by zero.
  const long double pixels = 2.0L * frame.Band;
  // Figures per pixel: with a band of 100, a range of 50 gives 0.25, which puts the maximum 200
  // pixels above the baseline.
  frame.ValueScale = pixels != 0 ? (e.ValueMax - e.ValueMin) / pixels : 0.0L;
  frame.VolumeScale = pixels != 0 ? (e.VolumeMax - e.VolumeMin) / pixels : 0.0L;
}

namespace {

void PlotFigure(ICanvas& canvas, TPlotLine& line, const Real48& figure, const Real48& min,
                Real48& scale) {
  // Equal extremes also give a scale of 0, which would divide by zero below.
  if (scale.IsZero()) scale = 1.0L;
  // Until the first figure there is no height to carry on from: a day
  // without one (a holiday, a period starting before the company's first
  // day) is a gap, never a point on the baseline.
  if (figure.IsZero() && line.First) return;
  // With minimum 100 and scale 0.25, a figure of 130 stands 120 pixels high. A zero figure keeps
  // the previous day's height.
  if (!figure.IsZero()) line.Y = RoundToInt32((figure - min) / scale);
  if (line.Y < 0) line.Y = 0;
  const int16_t y = Low16(line.Baseline - line.Y);
  // The first figure starts at its own cell's left edge, giving a level stroke across that cell.
  if (line.First) canvas.MoveTo(Low16(line.X - line.OriginX), y);
  const int16_t right = Low16(line.X + line.DayWidth - line.OriginX);
  if (figure.IsZero()) {
    // Moves the pen without drawing, so the next figure's line starts from here.
    canvas.MoveTo(right, y);
  } else {
    canvas.LineTo(right, y);
  }
  line.First = false;
}

using TPlotStep = void (*)(ICanvas&, TChartFrame&, TPlotLine&, const TDayPoint&);

void DrawLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view, const TSeries& series,
              const TPen& pen, int16_t baseline, TPlotStep plot) {
  TPlotLine line;
  line.Baseline = baseline;
  line.DayWidth = view.DayWidth;
  line.OriginX = view.OriginX();
  canvas.SelectPen(pen);
  // Stays a multiple of DayWidth, so the division below gives the exact day. Unit must equal
  // DayWidth for these positions to agree with OriginX.
  int32_t x = view.DayWidth * (view.Position - 1);
  if (x < 0) x = 0;
  const int32_t end = view.OriginX() + frame.Width();
  for (; x <= end; x += view.DayWidth) {
    const int32_t d = x / view.DayWidth;
    if (d >= series.Count()) break;
    line.X = x;
    plot(canvas, frame, line, series.At(d));
  }
}

}  // namespace

void PlotValuePoint(ICanvas& canvas, TChartFrame& frame, TPlotLine& line, const TDayPoint& point) {
  PlotFigure(canvas, line, point.R2, frame.ValueMin, frame.ValueScale);
}

void PlotVolumePoint(ICanvas& canvas, TChartFrame& frame, TPlotLine& line, const TDayPoint& point) {
  PlotFigure(canvas, line, point.R3, frame.VolumeMin, frame.VolumeScale);
}

void DrawValueLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TPen& pen, int16_t baseline) {
  DrawLine(canvas, frame, view, series, pen, baseline, PlotValuePoint);
}

void DrawVolumeLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                    const TSeries& series, const TPen& pen, int16_t baseline) {
  DrawLine(canvas, frame, view, series, pen, baseline, PlotVolumePoint);
}

void DrawChart(ICanvas& canvas, TChartFrame& frame, const TChartView& view, const TSeries& series,
               const TPen& valuePen, const TPen* volumePen, int16_t baseline, bool volume) {
  // Must come first, as both lines read the minimum and scale it sets.
  ScaleChart(frame, view, series);
  if (volume && volumePen) DrawVolumeLine(canvas, frame, view, series, *volumePen, baseline);
  DrawValueLine(canvas, frame, view, series, valuePen, baseline);
}
