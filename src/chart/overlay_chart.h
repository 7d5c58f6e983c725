// The overlays as canvas calls. Each line of per-day figures (0: a day
// without one) is drawn as the documented lines are: a vertex at the right
// end of each day's cell, from the day before the view to the last whose
// cell starts in it; a day without a figure moves on at the previous height
// without drawing, and before the first figure nothing is drawn. In a view
// of several days a column, a line takes each column's last figure (its
// newest day that has one), and the volume bars each column's highest
// volume: one vertex or bar a column, never a hatch of days.
#pragma once

#include <array>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/column_summary.h"

// The lowest and highest figure of a line over the days (or columns) the
// scaling step scans in this view (0, 0: none).
struct TFigureRange {
  double Low = 0, High = 0;
};
TFigureRange VisibleRange(const TChartFrame& frame, const TChartView& view,
                          const std::vector<double>& figures);

// The first figure at or after the view's first day (0: none): what the
// company against the market is scaled by, to 100 there.
double FirstFigureInView(const TChartView& view, const std::vector<double>& figures);

// The lowest and highest figure of both averages in view (0, 0: none).
TFigureRange AveragesInView(const TChartFrame& frame, const TChartView& view,
                            const std::array<const std::vector<double>*, 2>& averages);

// Widens the company line's minimum and scale (over 2 * band pixels) so that
// the averages drawn in view fit too; left as it is when they already do.
void FitAverages(TChartFrame& frame, const TChartView& view,
                 const std::array<const std::vector<double>*, 2>& averages);

// An average line, through the upper chart's price mapping.
void DrawAverageLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                     const std::vector<double>& figures, const TPen& pen, const TPriceScale& price);

// The company against the market's own scale: its figures times Factor are
// 100 at the first figure in view, and their range in view is spread over
// the chart's 2 * band pixels (Min at the baseline, Scale a pixel).
struct TRelativeScale {
  bool Drawn = false;  // a figure in view
  long double Factor = 0;
  Real48 Min, Scale;
};
TRelativeScale ScaleRelative(const TChartFrame& frame, const TChartView& view,
                             const std::vector<double>& figures);

// The company against the market on its scale above the baseline (a zero
// scale taken as 1).
void DrawRelativeLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                      const std::vector<double>& figures, const TRelativeScale& scale,
                      const TPen& pen, int16_t baseline);

// The band at the foot of the upper chart the volume bars fill: a fifth of
// the chart's 2 * band pixels.
inline int32_t VolumeBandHeight(const TChartFrame& frame) {
  return 2 * frame.Band / 5;
}

// The company's volume (R3) as bars rising from the baseline, the highest
// volume in view filling the band (but a lone outlier only cut at its top,
// not setting the scale for the rest); each bar is centred under its day's
// vertex, two thirds of a cell wide. columns: the series' summary, needed in
// a view of several days a column.
void DrawVolumeBars(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& company, const TColumnSummary* columns, const TPen& pen,
                    int16_t baseline);
