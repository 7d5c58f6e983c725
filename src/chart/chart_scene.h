// Everything a paint of the main window draws, in its order: the grid, the
// company chart, the market chart, each with its scales over its lines, the
// date labels, and on an empty chart a hint of what to do. With the labels
// on, the lines keep clear of the charts' edges and the vertical grid thins
// out where it would be a hatch; with them off the drawing is the
// documented one, call for call. The
// window's DrawCharts, the saved picture and the printed page all draw
// through this, so a recording canvas sees exactly what they show.
#pragma once

#include <cstdint>
#include <string>

#include "chart/axis_labels.h"
#include "chart/chart_layout.h"
#include "chart/column_summary.h"
#include "chart/legend.h"
#include "chart/overlay.h"
#include "chart/price_scale.h"
#include "chart/price_style.h"

// The readout strip's size; labels keep clear of it.
inline constexpr int32_t kReadoutWidth = 635;
inline constexpr int32_t kReadoutHeight = 32;

// The names of the lower chart's scales: the two it always has, and the
// company against the market's when that is on.
inline constexpr const char* kIndexName = "Index";
inline constexpr const char* kVolumeName = "Mean volume (100s)";
inline constexpr const char* kRelativeName = "vs market";

struct TChartScene {
  const TSeries* Company = nullptr;
  bool CompanyShown = false;
  const TSeries* Market = nullptr;
  bool MarketShown = false;
  // The series' summaries for the views of several days a column (kept by
  // the caller so that they are built once per series; none: built for the
  // paint).
  const TColumnSummary* CompanyColumns = nullptr;
  const TColumnSummary* MarketColumns = nullptr;
  TPen GridPen, CompanyPricePen, MarketPen, MarketVolumePen;
  // The scale and date labels and the empty chart's hint.
  bool Labels = true;
  // The upper chart on a logarithmic price scale, in a price style (bars
  // and candles read the company's highs and lows, and in the column views
  // their summary, kept as CompanyColumns is).
  bool LogPrices = false;
  TPriceStyle PriceStyle = TPriceStyle::CloseLine;
  const THighLowSeries* CompanyHighLow = nullptr;
  const TColumnSummary* CompanyBarColumns = nullptr;
  // No day file was found: the hint names the data directory.
  bool NoDayFiles = false;
  std::string DataDir;
  // Both charts went with a period change: the hint names the new period
  // and the company charted before it (LastCode, empty when none).
  bool PeriodChanged = false;
  int32_t PeriodFrom = 0, PeriodTo = 0;
  std::string LastCode;
  // A line of the program's own above the hint (empty: none).
  std::string HintNote;
  // The drawing's height: the date labels stay inside it.
  int32_t ClientHeight = 0;
  // The overlays switched on and the figures they are drawn from (kept by
  // the caller, built for these series); the company's code names its lines
  // in the legend.
  TOverlays Overlays;
  const TOverlayFigures* OverlayFigures = nullptr;
  std::string CompanyCode;
};

// The legend's entries for what the scene draws: none while no overlay is
// on or no company is charted.
std::vector<TLegendEntry> LegendEntries(const TChartScene& scene, const TChartView& view);

// The upper chart's price mapping as drawn (chart/price_scale.h) is what
// DrawScene returns: the pointer's price is read back through it.
TPriceScale DrawScene(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                      const TChartScene& scene);

// The upper chart's price mapping as DrawScene draws it, without drawing,
// for labels (whose headroom it includes) of this height.
TPriceScale CompanyPriceScale(const TChartFrame& frame, const TChartView& view,
                              const TChartScene& scene, int32_t textHeight);

// A printed page, laid out in screen pixels `width` wide and `height` high:
// a header line at the top, then the charts below it from ChartTop, drawn as
// in a window of the outer rectangle Window whose band makes the market's
// date labels end at the page's bottom.
struct TPageLayout {
  int32_t ChartTop = 0;
  int32_t ChartHeight = 0;
  TWindowRect Window;
};
TPageLayout PageLayout(int16_t width, int32_t height, int32_t textHeight);

// The texts of the empty chart's hint, one per line.
std::vector<std::string> StartHint(const TChartScene& scene);

// A date as the hint writes it: 2 Jan 2004.
std::string HintDate(int32_t date);
