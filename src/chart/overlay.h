// The overlays a user can switch on over the charts (View menu): two moving
// averages of the close in the upper chart, the company against the market
// in the lower one, the company's volume as bars at the foot of the upper
// chart; and the figures they are drawn from, computed once per series
// rather than at every paint.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/moving_average.h"

struct TOverlays {
  bool MovingAverages = false;
  std::array<int32_t, 2> Lengths{50, 200};
  bool CompanyVsMarket = false;
  bool VolumeBars = false;

  bool Any() const { return MovingAverages || CompanyVsMarket || VolumeBars; }
  bool operator==(const TOverlays&) const = default;
};

// The overlays' pens. The charts are drawn on paper white whatever the
// desktop's palette, and each colour stands out from it by at least the
// contrast chart/legible_colour asks of a line.
inline constexpr std::array<TPen, 2> kAveragePens{TPen{1, {0, 90, 200}}, TPen{1, {200, 100, 0}}};
inline constexpr TPen kRelativePen{2, {0, 130, 60}};
inline constexpr TPen kVolumeBarPen{1, {120, 140, 180}};

// The company's close divided by the market index of the same date (0 where
// either has no figure), for each day of the company series. The two
// series walk the same weekdays, but are matched by date, not by index.
std::vector<double> CloseToIndex(const TSeries& company, const TSeries& market);

// The figures of the overlays that are on, for one company and market
// series: built again only when the series, their points or the lengths
// change.
class TOverlayFigures {
 public:
  // generation: a count the caller raises whenever the series' points change.
  void Update(const TOverlays& overlays, const TSeries* company, const TSeries* market,
              uint64_t generation);
  // Empty when off or not built.
  const std::vector<double>& Average(int which) const { return averages_[which].Figures; }
  const std::vector<double>& Relative() const { return relative_.Figures; }

 private:
  struct TKept {
    std::vector<double> Figures;
    const TSeries* Company = nullptr;
    const TSeries* Market = nullptr;
    int32_t CompanyCount = -1, MarketCount = -1, Length = 0;
    uint64_t Generation = 0;
    bool operator==(const TKept& o) const {
      return Company == o.Company && Market == o.Market && CompanyCount == o.CompanyCount &&
             MarketCount == o.MarketCount && Length == o.Length && Generation == o.Generation;
    }
  };
  std::array<TKept, 2> averages_;
  TKept relative_;
};
