// The upper chart's mapping between a price and a client y: one rule that
// the company's line, its bars and candles, the price labels, the pointer's
// price and whatever else is drawn over the prices all go through, so that
// they always meet. It is linear, as the documented chart has it (the line's
// minimum and its thousandths a pixel), or logarithmic (View > Logarithmic
// Prices: equal ratios at equal distances).
#pragma once

#include <cstdint>

#include "store/real48.h"

struct TPriceScale {
  bool Shown = false;  // a company line with at least one figure was drawn
  Real48 Min, Scale;   // linear: the price at the baseline, thousandths a pixel (never 0)
  int16_t Baseline = 0;
  int32_t Band = 0;
  // Logarithmic: the natural log of the price at the baseline and of the
  // ratio one pixel up stands for.
  bool Log = false;
  long double LogMin = 0, LogScale = 1;

  // A log scale has no place for a price of zero or below: such a price is
  // not drawn, as a day without a figure is not.
  bool Drawable(long double price) const { return !Log || price > 0; }
  // Pixels above the baseline, rounded to the nearest (halves to even), never
  // below the baseline: exactly the documented line's height when linear.
  int32_t Height(long double price) const;
  int16_t Y(long double price) const { return static_cast<int16_t>(Baseline - Height(price)); }
  // The price at client y, the inverse of Y without its rounding.
  long double PriceAt(int32_t y) const;
  // What one pixel is worth at client y, in thousandths: how finely a price
  // read there can be told.
  long double PixelWorth(int32_t y) const;
};

// A linear scale of this minimum and thousandths a pixel (a zero scale
// taken as 1, as the documented line takes it).
TPriceScale LinearPriceScale(const Real48& min, const Real48& scale, int16_t baseline,
                             int32_t band);

// A log scale whose prices low..high (both > 0) fill `pixels` above the
// baseline; a single price (low = high) stands in the middle of them.
TPriceScale LogPriceScale(long double low, long double high, int32_t pixels, int16_t baseline,
                          int32_t band);
