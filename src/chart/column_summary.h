// The figures of a series summed up for the views of several days a column:
// for every block of 2, 4, 8 ... days (aligned on multiples of its size),
// the lowest and highest figure of each line. It is built once per series
// and read per column at every paint, so a view of the whole period costs
// one look-up a column, however many days it holds. The tables hold about
// one entry per day in all (N/2 + N/4 + ... blocks), 32 bytes each.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_layout.h"

// One column's figures. A minimum is the lowest non-zero figure (0: the
// column has no figure on that line), as the scaling step takes it.
struct TColumnRange {
  double ValueMin = 0, ValueMax = 0;    // second real: close, or index
  double VolumeMin = 0, VolumeMax = 0;  // third real
};

// The range of two neighbouring stretches together, by the rules of
// TakeExtremes (a zero extreme counts as not set).
TColumnRange MergeRanges(const TColumnRange& a, const TColumnRange& b);

class TColumnSummary {
 public:
  void Build(const TSeries& series);
  // From each day's range as given (a day's lowest and highest figure).
  void Build(const std::vector<TColumnRange>& days);
  // Of the series it was last built for (0 before any).
  int32_t DayCount() const { return dayCount_; }
  // Column `column` of a view of `days` days a column: a power of two, at
  // least 2 (one look-up), or an even number (the whole period's view, a few
  // look-ups); empty past the days. Days beyond the longest block give one
  // column of the whole series.
  TColumnRange Range(int32_t days, int32_t column) const;
  size_t Bytes() const;

 private:
  void BuildLevels(int32_t dayCount, std::vector<TColumnRange> pairs);
  // Days first .. last together, first even (a block of two starts there).
  TColumnRange RangeOfDays(int32_t first, int32_t last) const;
  int32_t dayCount_ = 0;
  // levels_[k] has the blocks of 2^(k+1) days.
  std::vector<std::vector<TColumnRange>> levels_;
};
