// The company chart as the window's commands leave it: the code chosen
// last, the series loaded for it and whether the upper chart shows it. One
// value, so that a New that ends without a new chart puts back what was on
// screen by one assignment.
#pragma once

#include <cstddef>
#include <string>

#include "platform/collection.h"
#include "store/day_point.h"
#include "store/high_low.h"

struct TCompanyChart {
  // A code as typed: upper case, at most this long (the first 10 characters
  // are what a day file's line is searched for).
  static constexpr std::size_t kCodeMax = 19;

  // Empty before the first pick, and while New's selection dialog is open.
  std::string Code;
  // One point per day of the period, as LoadCompanySeries gives it.
  TCollection<TDayPoint> Series{200, 20};
  // The same days' highs and lows, for the bar styles.
  THighLowSeries HighLow;
  bool Shown = false;
};
