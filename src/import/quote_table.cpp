/*
 * Gathers quotes in order of arrival and refuses a second one for the same code and date.
 * CodeIndex must supply the number that Add takes, because it also creates the code's date bitmap.
 * Days then groups row numbers by date and orders each group by code, leaving the rows where they
 * are.
 */
#include "import/quote_table.h"

#include <algorithm>
#include <map>
#include <numeric>

uint32_t TQuoteTable::CodeIndex(const std::string& code) {
  auto [it, added] = codeIndex_.try_emplace(code, static_cast<uint32_t>(codes_.size()));
  if (added) {
    codes_.push_back(code);
    dates_.emplace_back();
  }
  return it->second;
}

bool TQuoteTable::TakeDate(TCodeDates& dates, int32_t date) {
  const int year = date / 10000;
  if (dates.Years.empty()) dates.FirstYear = year;
  // An earlier year shifts the slots: with FirstYear 2020, a date in 2018 puts two empty years in
  // front.
  if (year < dates.FirstYear) {
    dates.Years.insert(dates.Years.begin(), static_cast<std::size_t>(dates.FirstYear - year),
                       TYearBits{});
    dates.FirstYear = year;
  }
  const auto slot = static_cast<std::size_t>(year - dates.FirstYear);
  if (slot >= dates.Years.size()) dates.Years.resize(slot + 1);
  // Each month has 32 bits: 5 March is 2 * 32 + 5 = 69, bit 5 of word 1, and 31 December is 383,
  // in word 5.
  const int bit = ((date / 100) % 100 - 1) * 32 + date % 100;
  uint64_t& word = dates.Years[slot][static_cast<std::size_t>(bit / 64)];
  const uint64_t mask = uint64_t{1} << (bit % 64);
  if (word & mask) return false;
  word |= mask;
  return true;
}

bool TQuoteTable::Add(uint32_t code, const TQuote& quote) {
  if (!TakeDate(dates_[code], quote.Date)) return false;
  // A full block is followed by a new one, so stored rows are never copied as the table grows.
  if (size_ % kBlockRows == 0) blocks_.push_back(std::make_unique<TRow[]>(kBlockRows));
  blocks_.back()[size_ % kBlockRows] = TRow{quote, code};
  ++size_;
  return true;
}

std::vector<TQuoteTable::TDay> TQuoteTable::Days() const {
  // Ranks of the codes in byte order, so that a day's rows sort by number.
  std::vector<uint32_t> byName(codes_.size());
  std::iota(byName.begin(), byName.end(), 0u);
  std::sort(byName.begin(), byName.end(),
            [this](uint32_t a, uint32_t b) { return codes_[a] < codes_[b]; });
  std::vector<uint32_t> rank(codes_.size());
  for (uint32_t i = 0; i < byName.size(); ++i) rank[byName[i]] = i;

  std::map<int32_t, std::size_t> rowsOfDate;
  for (std::size_t i = 0; i < size_; ++i) ++rowsOfDate[Row(i).Quote.Date];
  std::vector<TDay> days;
  days.reserve(rowsOfDate.size());
  std::map<int32_t, std::size_t> dayOfDate;
  for (const auto& [date, count] : rowsOfDate) {
    dayOfDate[date] = days.size();
    days.push_back(TDay{date, {}});
    days.back().Rows.reserve(count);
  }
  int32_t lastDate = 0;
  std::size_t lastDay = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    const int32_t date = Row(i).Quote.Date;
    // Neighbouring rows with one date share a single map lookup.
    if (date != lastDate) lastDay = dayOfDate[date], lastDate = date;
    days[lastDay].Rows.push_back(static_cast<uint32_t>(i));
  }
  for (TDay& day : days) {
    // A code occurs once per date, so no two ranks are equal.
    std::sort(day.Rows.begin(), day.Rows.end(),
              [&](uint32_t a, uint32_t b) { return rank[Row(a).Code] < rank[Row(b).Code]; });
  }
  return days;
}
