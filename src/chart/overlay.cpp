/*
 * Builds the close-to-market ratio and keeps the overlays' figures between paints, rebuilding a
 * set only when the key of its inputs differs from the kept one.
 */
#include "chart/overlay.h"

std::vector<double> CloseToIndex(const TSeries& company, const TSeries& market) {
  std::vector<double> ratio(static_cast<size_t>(company.Count()), 0.0);
  // Both are in date order: one pass over each.
  int32_t m = 0;
  for (int32_t d = 0; d < company.Count(); ++d) {
    const TDayPoint& day = company.At(d);
    const long double date = day.R4;
    while (m < market.Count() && static_cast<long double>(market.At(m).R4) < date) ++m;
    // The market series has ended, so the remaining days keep their 0.
    if (m == market.Count()) break;
    const TDayPoint& same = market.At(m);
    // When the market lacks this date, m already stands on a later one and waits there for the
    // company to reach it.
    if (static_cast<long double>(same.R4) != date || day.R2.IsZero() || same.R2.IsZero()) continue;
    ratio[static_cast<size_t>(d)] = static_cast<double>(static_cast<long double>(day.R2) / same.R2);
  }
  return ratio;
}

void TOverlayFigures::Update(const TOverlays& overlays, const TSeries* company,
                             const TSeries* market, uint64_t generation) {
  // Points changed in place alter neither pointer nor count; only generation reveals them.
  auto key = [&](int32_t length, const TSeries* withMarket) {
    TKept k;
    k.Company = company;
    k.Market = withMarket;
    k.CompanyCount = company ? company->Count() : -1;
    k.MarketCount = withMarket ? withMarket->Count() : -1;
    k.Length = length;
    k.Generation = generation;
    return k;
  };
  for (int which = 0; which < 2; ++which) {
    TKept& kept = averages_[which];
    if (!overlays.MovingAverages || !company) {
      // Clearing the key too makes switching on again rebuild.
      kept = {};
      continue;
    }
    // Without the market in the key, switching to another market series alone does not rebuild the
    // averages.
    TKept wanted = key(overlays.Lengths[which], nullptr);
    if (kept == wanted) continue;
    wanted.Figures = MovingAverage(*company, wanted.Length);
    kept = std::move(wanted);
  }
  if (!overlays.CompanyVsMarket || !company || !market) {
    relative_ = {};
    return;
  }
  TKept wanted = key(0, market);
  if (relative_ == wanted) return;
  wanted.Figures = CloseToIndex(*company, *market);
  relative_ = std::move(wanted);
}
