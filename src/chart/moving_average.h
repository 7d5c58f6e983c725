// Simple moving averages of a company's close over its trading days.
//
// A day without a figure (no line for the company in that day's file: a
// holiday of its own, a suspension, before it listed) is no trading day: it
// neither counts toward the length nor gets an average, so the average line
// breaks there as the close line does. The average of a day is the mean of
// the closes of that day and the length - 1 trading days before it, also
// those before the view (the series covers the whole chart period); a day
// with fewer trading days up to it has none. Example, length 3 over the
// closes 10, 0, 20, 30, 60: -, -, -, 20, 110/3.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_layout.h"
#include "store/average_length.h"

// One average per day of the series (R2), 0 where a day has none. O(n).
std::vector<double> MovingAverage(const TSeries& series, int32_t length);
