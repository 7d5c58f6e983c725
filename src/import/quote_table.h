// The imported rows of every file, held compactly until the day files are
// written: the codes once each, the quotes in fixed blocks (no copy as the
// table grows), and per code the dates already taken, so that a second row
// for the same code and date is found as it is read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/import_rules.h"

class TQuoteTable {
 public:
  struct TRow {
    TQuote Quote;
    uint32_t Code;
  };

  // The index of a code, added when new.
  uint32_t CodeIndex(const std::string& code);
  const std::string& Code(uint32_t index) const { return codes_[index]; }
  std::size_t CodeCount() const { return codes_.size(); }

  // Adds a row; false (nothing added) when the code already has this date.
  bool Add(uint32_t code, const TQuote& quote);
  std::size_t Size() const { return size_; }
  const TRow& Row(std::size_t index) const {
    return blocks_[index / kBlockRows][index % kBlockRows];
  }

  // One day's rows, in byte order of their codes.
  struct TDay {
    int32_t Date;
    std::vector<uint32_t> Rows;
  };
  // Every day that has rows, in date order; the table keeps its rows.
  std::vector<TDay> Days() const;

 private:
  static constexpr std::size_t kBlockRows = 1 << 16;
  // One bit per month day of each year (12 x 32 bits).
  using TYearBits = std::array<uint64_t, 6>;
  struct TCodeDates {
    int FirstYear = 0;
    std::vector<TYearBits> Years;
  };
  bool TakeDate(TCodeDates& dates, int32_t date);

  std::vector<std::string> codes_;
  std::unordered_map<std::string, uint32_t> codeIndex_;
  std::vector<TCodeDates> dates_;
  std::vector<std::unique_ptr<TRow[]>> blocks_;
  std::size_t size_ = 0;
};
