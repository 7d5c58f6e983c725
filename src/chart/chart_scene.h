// Everything a paint of the main window draws, in its order: the grid, the
// company chart, the market chart, each with its scale labels under its
// lines, the date labels, and on an empty chart a hint of what to do. The
// window's DrawCharts, the saved picture and the printed page all draw
// through this, so a recording canvas sees exactly what they show.
#pragma once

#include <cstdint>
#include <string>

#include "chart/axis_labels.h"
#include "chart/chart_layout.h"

// The readout strip's size; labels keep clear of it.
inline constexpr int32_t kReadoutWidth = 635;
inline constexpr int32_t kReadoutHeight = 32;

struct TChartScene {
  const TSeries* Company = nullptr;
  bool CompanyShown = false;
  const TSeries* Market = nullptr;
  bool MarketShown = false;
  TPen GridPen, CompanyPricePen, MarketPen, MarketVolumePen;
  // The scale and date labels and the empty chart's hint.
  bool Labels = true;
  // No day file was found: the hint names the data directory.
  bool NoDayFiles = false;
  std::string DataDir;
  // A line of the program's own above the hint (empty: none).
  std::string HintNote;
  // The drawing's height: the date labels stay inside it.
  int32_t ClientHeight = 0;
};

// What the pointer's price is read with: the company line's minimum and
// scale as drawn (a zero scale already replaced by 1).
struct TPriceScale {
  bool Shown = false;
  Real48 Min, Scale;
  int16_t Baseline = 0;
  int32_t Band = 0;
};

TPriceScale DrawScene(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                      const TChartScene& scene);

// The texts of the empty chart's hint, one per line.
std::vector<std::string> StartHint(bool noDayFiles, const std::string& dataDir);
