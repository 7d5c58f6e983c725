// The labels of a logarithmic price scale: round prices at 1, 2 and 5 times
// a power of ten, thinned to 1 alone, then to every second, fifth, tenth ...
// power of ten until no two labels crowd each other. Over a narrow range,
// where a log scale is all but linear and those steps leave fewer than
// three labels, the round linear steps that fit everywhere on it are taken
// instead when they label more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/price_scale.h"

struct TTickMark {
  long double Value = 0;  // in the scale's units (dollars for prices)
  std::string Text;
};

// The ticks from low to high (both inclusive, in units of divisor
// thousandths: 1000 for dollars) on the log scale `price`, at least minGap
// pixels apart. None for a range that is empty, reversed or not above zero.
std::vector<TTickMark> LogTicks(const TPriceScale& price, long double divisor, long double low,
                                long double high, int32_t minGap);

// A log scale made to leave the labels' headroom: its prices, which filled
// `pixels` above the baseline, keep `bottom` pixels above it and `top`
// below the `visible` rows' top.
void AddLogHeadroom(TPriceScale& price, int32_t pixels, int32_t visible, int32_t bottom,
                    int32_t top);
