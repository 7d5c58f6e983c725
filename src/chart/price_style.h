// The company's prices in the upper chart, in the style the user picked
// (View > Price Style), drawn through its price mapping (chart/price_scale.h)
// whether linear or logarithmic:
//
// - Close Line, the documented line of the closes; zoomed out past one day
//   a pixel, each column's range of closes.
// - OHLC Bars: a day's high-low stroke with the open ticked to its left and
//   the close to its right.
// - Candles: the high-low wick through a body from open to close, hollow
//   and green when the close is at or above the open, filled and red below.
//
// A bar or candle stands centred on the day's vertex (the right end of its
// cell, where the crosshair and the date labels mark the day) and needs
// kMinBarWidth pixels a day. Narrower days, and the columns of the views of
// several days a column, are drawn as their high-low ranges joined into one
// line, as the close line's columns are. A day whose figures make no sane
// bar (store/high_low.h) is drawn as its close alone: a level dash, or a
// point of the range line.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/column_summary.h"
#include "chart/price_scale.h"
#include "store/high_low.h"

enum class TPriceStyle { CloseLine, OhlcBars, Candles };

inline constexpr int16_t kMinBarWidth = 4;
// Whether a bar style draws its bars and candles in this view; otherwise it
// draws each day's (or column's) high-low range.
inline bool BarsFit(const TChartView& view) {
  return view.Days <= 1 && view.DayWidth >= kMinBarWidth;
}
inline constexpr TColor kUpCandleColor{0, 128, 0};
inline constexpr TColor kDownCandleColor{192, 0, 0};

// What the upper chart draws of the company.
struct TCompanyPrices {
  const TSeries* Series = nullptr;
  // The days' highs and lows, at the series' indexes; days past its end
  // (or all, without one) make no bar.
  const THighLowSeries* HighLow = nullptr;
  // The summaries for the column views: of the closes and of the bar
  // styles' day ranges (BarDayRanges). None, or one of another series:
  // built for the call.
  const TColumnSummary* Closes = nullptr;
  const TColumnSummary* Bars = nullptr;
  TPriceStyle Style = TPriceStyle::CloseLine;
};

// A day as a bar style spans it: low to high of a sane bar, else its close
// alone; 0 to 0 for a day without a close. Min and max in ValueMin and
// ValueMax, as a column summary takes them.
TColumnRange BarDayRange(const TSeries& series, const THighLowSeries* highLow, int32_t day);
std::vector<TColumnRange> BarDayRanges(const TSeries& series, const THighLowSeries* highLow);

// The lowest and highest price above zero that the style draws over the
// days (or columns) the scaling step takes: the one before the view and
// those starting inside it. Found is false when there is none.
struct TPriceRange {
  bool Found = false;
  long double Low = 0, High = 0;
};
TPriceRange VisiblePrices(const TChartFrame& frame, const TChartView& view,
                          const TCompanyPrices& prices);

// Draws the prices in their style; pen is the close line's.
void DrawPrices(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                const TCompanyPrices& prices, const TPen& pen, const TPriceScale& price);

// The close line alone: what DrawValueLine (or DrawColumnLine in a column
// view) draws, every height taken from `price`. On a linear mapping of the
// line's own minimum and scale it makes the very same calls; on a log one a
// close of zero or below is passed over as a day without a figure is.
void DrawCloseLine(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TColumnSummary* closes, const TPen& pen,
                   const TPriceScale& price);
