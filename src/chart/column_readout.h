// What the readout strip adds in a view of several days a column: which of
// the column's days its figures are of (the newest, as the pointer takes
// it) and where the column starts, so that nobody reads one day's close as
// the whole column's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_layout.h"

struct TColumnNote {
  std::string Head;  // "Newest of 16 days"
  std::string Span;  // "from 2 / 1 / 97": the column's first dated day
  bool operator==(const TColumnNote&) const = default;
};

// The note for day `shownDay` of a column view, dates read from `dated`
// (R4) as the strip reads its date; none in the views of a day a cell or
// for a day the series does not hold. The series' last column may hold
// fewer days than the others.
std::optional<TColumnNote> ColumnNote(int32_t shownDay, const TChartView& view,
                                      const TSeries& dated);

// The day of the column holding `day` that the strip shows: the newest with
// a figure (the company's open or close while `company` is given, else the
// market's), so that a column whose newest day is a holiday still reads;
// `day` itself in the views of a day a cell or when no day of it has one.
int32_t ShownDayOfColumn(int32_t day, const TChartView& view, const TSeries* company,
                         const TSeries* market);
