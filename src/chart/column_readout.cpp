/*
 * Works out which day of a multi-day column the readout shows and how to describe it.
 * ShownDayOfColumn picks the day, and ColumnNote words its place in the column; both find the
 * column's first day by the same rounding down.
 */
#include "chart/column_readout.h"

#include <algorithm>

#include "chart/readout_text.h"

std::optional<TColumnNote> ColumnNote(int32_t shownDay, const TChartView& view,
                                      const TSeries& dated) {
  if (view.Days <= 1 || shownDay < 0 || shownDay >= dated.Count()) return std::nullopt;
  // Day 37 at 16 days a column gives first 32. With 45 days in the series, last is 44, and the
  // note reads "Day 6 of 13 days".
  const int32_t first = shownDay / view.Days * view.Days;
  const int32_t last = std::min(first + view.Days, dated.Count()) - 1;
  const int32_t days = last - first + 1;
  TColumnNote note;
  if (days == 1) {
    note.Head = "Column of 1 day";
    return note;
  }
  const std::string of = " of " + std::to_string(days) + " days";
  note.Head = shownDay == last ? "Newest" + of : "Day " + std::to_string(shownDay - first + 1) + of;
  for (int32_t d = first; d <= last; ++d) {
    const int32_t date = RoundToInt32(dated.At(d).R4);
    if (date == 0) continue;
    note.Span = "from " + DateText(date);
    break;
  }
  return note;
}

int32_t ShownDayOfColumn(int32_t day, const TChartView& view, const TSeries* company,
                         const TSeries* market) {
  const TSeries* series = company && company->Count() != 0 ? company : market;
  if (view.Days <= 1 || !series || day < 0 || day >= series->Count()) return day;
  const auto traded = [&](int32_t d) {
    const TDayPoint& p = series->At(d);
    return series == company ? CompanyTraded(p) : MarketHasFigures(p);
  };
  const int32_t first = day / view.Days * view.Days;
  // Goes back from the given day, not from the column's end, and stops at first so that no figure
  // of the column before is shown.
  for (int32_t d = day; d >= first; --d)
    if (traded(d)) return d;
  return day;
}
