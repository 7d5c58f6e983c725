/*
 * Builds a pyramid of ranges over a series and answers range queries from it. Both Build methods
 * turn days into blocks of two, and BuildLevels then pairs blocks until a level has at most one.
 * Range reads a single block when the column size is a power of two, and otherwise has RangeOfDays
 * join a few. The levels are a snapshot, so a changed series needs a new Build.
 */
#include "chart/column_summary.h"

#include <algorithm>

namespace {

double Lower(double a, double b) {
  // Zero means no figure, so a plain minimum would pull a column down to 0 for one empty day.
  if (a == 0) return b;
  if (b == 0) return a;
  return b < a ? b : a;
}

double Higher(double a, double b) {
  return a == 0 || b > a ? b : a;
}

TColumnRange DayRange(const TDayPoint& point) {
  const auto value = static_cast<double>(point.R2);
  const auto volume = static_cast<double>(point.R3);
  return {value, value, volume, volume};
}

int32_t LevelOf(int32_t days) {
  // Gives the index into levels_ for a power of two: 2 gives 0, and 16, halved four times, gives
  // 3.
  int32_t level = -1;
  for (int32_t size = days; size > 1; size /= 2) ++level;
  return level;
}

}  // namespace

TColumnRange MergeRanges(const TColumnRange& a, const TColumnRange& b) {
  return {Lower(a.ValueMin, b.ValueMin), Higher(a.ValueMax, b.ValueMax),
          Lower(a.VolumeMin, b.VolumeMin), Higher(a.VolumeMax, b.VolumeMax)};
}

namespace {

// The blocks of two days, from each day's range.
template <typename TDayRangeOf>
std::vector<TColumnRange> PairsOfDays(int32_t dayCount, TDayRangeOf rangeOf) {
  std::vector<TColumnRange> level;
  level.reserve(static_cast<size_t>(dayCount / 2 + 1));
  for (int32_t d = 0; d < dayCount; d += 2) {
    TColumnRange r = rangeOf(d);
    // With an odd count the last day has no partner and makes a block by itself.
    if (d + 1 < dayCount) r = MergeRanges(r, rangeOf(d + 1));
    level.push_back(r);
  }
  return level;
}

}  // namespace

void TColumnSummary::Build(const TSeries& series) {
  BuildLevels(series.Count(),
              PairsOfDays(series.Count(), [&](int32_t d) { return DayRange(series.At(d)); }));
}

void TColumnSummary::Build(const std::vector<TColumnRange>& days) {
  const auto count = static_cast<int32_t>(days.size());
  BuildLevels(count, PairsOfDays(count, [&](int32_t d) { return days[static_cast<size_t>(d)]; }));
}

void TColumnSummary::BuildLevels(int32_t dayCount, std::vector<TColumnRange> pairs) {
  dayCount_ = dayCount;
  levels_.clear();
  // The first level from the days, each next one from pairs of the last,
  // until one block holds every day.
  levels_.push_back(std::move(pairs));
  while (levels_.back().size() > 1) {
    // This refers into levels_, so next has to be finished before push_back, which may move the
    // tables.
    const std::vector<TColumnRange>& below = levels_.back();
    std::vector<TColumnRange> next;
    next.reserve(below.size() / 2 + 1);
    for (size_t i = 0; i < below.size(); i += 2)
      next.push_back(i + 1 < below.size() ? MergeRanges(below[i], below[i + 1]) : below[i]);
    levels_.push_back(std::move(next));
  }
}

TColumnRange TColumnSummary::Range(int32_t days, int32_t column) const {
  if (column < 0 || levels_.empty() || days < 2) return {};
  // Sizes that are not powers of two have no blocks of their own. Such a size must still be even,
  // so that each column starts on a block of two. The product is taken in 64 bits because a large
  // column number could overflow 32.
  if ((days & (days - 1)) != 0) {
    const int64_t first = static_cast<int64_t>(column) * days;
    if (first >= dayCount_) return {};
    return RangeOfDays(static_cast<int32_t>(first),
                       static_cast<int32_t>(std::min<int64_t>(first + days, dayCount_) - 1));
  }
  const int32_t level = LevelOf(days);
  // Five days give blocks of 2, 4 and 8, so at 32 days a column the single top block answers for
  // column 0. The top level is empty for a series without days.
  if (level >= static_cast<int32_t>(levels_.size()))
    return column == 0 && !levels_.back().empty() ? levels_.back().front() : TColumnRange{};
  const std::vector<TColumnRange>& blocks = levels_[static_cast<size_t>(level)];
  return static_cast<size_t>(column) < blocks.size() ? blocks[static_cast<size_t>(column)]
                                                     : TColumnRange{};
}

TColumnRange TColumnSummary::RangeOfDays(int32_t first, int32_t last) const {
  // The largest aligned blocks that tile the days: a few a column. A block
  // that runs past the series' last day holds no day beyond it, so it may
  // end a stretch that reaches the last day.
  TColumnRange range;
  while (first <= last) {
    size_t level = 0;
    while (level + 1 < levels_.size()) {
      // The size one level up, tried before climbing. For days 6 to 11 of 100, day 6 is no
      // multiple of 4, so the block 6 to 7 is taken; then 8 to 11 fits as a block of 4, making two
      // look-ups.
      const int64_t size = int64_t{2} << (level + 1);
      const int64_t end = first + size - 1;
      if (first % size != 0 || (end > last && last != dayCount_ - 1)) break;
      ++level;
    }
    const int64_t size = int64_t{2} << level;
    range = MergeRanges(range, levels_[level][static_cast<size_t>(first / size)]);
    first = static_cast<int32_t>(first + size);
  }
  return range;
}

size_t TColumnSummary::Bytes() const {
  // Counts the room reserved by each level, which can exceed the entries in use.
  size_t bytes = 0;
  for (const std::vector<TColumnRange>& level : levels_)
    bytes += level.capacity() * sizeof(TColumnRange);
  return bytes;
}
