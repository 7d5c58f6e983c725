// A chart in a view of several days a column (past one day a pixel): each
// column is drawn as the range of its days, lowest to highest figure, and
// joined to its neighbours, so that thinning never loses a spike or a crash.
// The scaling and the lines read a series' column summary, one look-up a
// column. In the views of one day a cell these hand over to the documented
// ScaleChart and lines unchanged.
#pragma once

#include <optional>

#include "chart/chart_layout.h"
#include "chart/column_summary.h"

enum class TChartFigure { Value, Volume };

// ScaleChart over the columns from the one before the view to the last
// whose start lies inside it.
void ScaleColumns(TChartFrame& frame, const TChartView& view, const TColumnSummary& summary);

// A line of ranges, one a step (a column, or a day too narrow for a bar),
// each an upright stroke, heights above the baseline. A step a pixel on
// from the one before is one stroke that starts where the line stands (or
// at the range's nearer extreme, when that height lies within the range)
// and ends at the other extreme: neighbours meet a pixel apart, and no
// slanted segment is needed (an upright one costs the painter a fraction of
// a slanted one). A wider step is joined to the line at its nearer extreme
// and stroked to the other, so the line stays one path. A step without a
// figure moves on at the line's height; before the first figure nothing is
// drawn.
class TRangeLine {
 public:
  TRangeLine(ICanvas& canvas, int16_t baseline) : canvas_(canvas), baseline_(baseline) {}
  void Skip(int16_t x);
  void Range(int16_t x, int32_t low, int32_t high);

 private:
  ICanvas& canvas_;
  int16_t baseline_;
  bool first_ = true;
  bool moved_ = false;  // the step before had no figure
  int32_t y_ = 0;       // where the line stands
  int16_t x_ = 0;
};

// One line of a column view: column c's range stands at x c + 1 (its right
// end), drawn as a TRangeLine. A zero scale is replaced by 1 in the frame.
void DrawColumnLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                    const TColumnSummary& summary, const TPen& pen, int16_t baseline,
                    TChartFigure figure);

// The series' summary: the one given when it is of the series, else one
// built into local when the caller keeps none.
const TColumnSummary& SummaryOf(const TSeries& series, const TColumnSummary* summary,
                                std::optional<TColumnSummary>& local);

// Either kind of view: a summary is needed only when view.Days > 1 (built
// here for the call when none is given).
void ScaleSeries(TChartFrame& frame, const TChartView& view, const TSeries& series,
                 const TColumnSummary* summary);
void DrawSeriesLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                    const TSeries& series, const TColumnSummary* summary, const TPen& pen,
                    int16_t baseline, TChartFigure figure);
