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

// One line of a column view. Column c's range stands at x c + 1 (its right
// end), as a vertical stroke; the stroke is reached from the previous
// column's end at the extreme nearer to it and ends at the other, so the
// line stays one path. A column without a figure moves on at the previous
// height, as a day without one does; before the first figure nothing is
// drawn. A zero scale is replaced by 1 in the frame.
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
