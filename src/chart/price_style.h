// The company's prices in the upper chart, drawn through its price mapping
// (chart/price_scale.h), whether linear or logarithmic: the close line,
// over the days of the view or, zoomed out past one day a pixel, over its
// columns, and the visible prices that the mapping is fitted to.
#pragma once

#include <cstdint>

#include "chart/chart_layout.h"
#include "chart/column_summary.h"
#include "chart/price_scale.h"

// The lowest and highest price above zero of the days (or columns) the
// scaling step takes: the one before the view and those starting inside it.
// Found is false when there is none.
struct TPriceRange {
  bool Found = false;
  long double Low = 0, High = 0;
};
TPriceRange VisiblePositiveCloses(const TChartFrame& frame, const TChartView& view,
                                  const TSeries& series, const TColumnSummary* columns);

// The close line: what DrawValueLine (or DrawColumnLine in a column view)
// draws, every height taken from `price`. On a linear mapping of the
// line's own minimum and scale it makes the very same calls; on a log one a
// close of zero or below is passed over as a day without a figure is.
void DrawCloseLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TColumnSummary* columns, const TPen& pen,
                   const TPriceScale& price);
