/*
 * Builds linear and logarithmic price scales, both an offset plus a step per pixel above the
 * baseline, which Height and PriceAt apply in opposite directions.
 */
#include "chart/price_scale.h"

#include <algorithm>
#include <cmath>

int32_t TPriceScale::Height(long double price) const {
  // On a log scale the price must have passed Drawable, as zero or less has no finite logarithm to
  // round.
  const int32_t height = Log ? RoundToInt32((std::log(price) - LogMin) / LogScale)
                             : RoundToInt32((price - Min) / Scale);
  return std::max(height, 0);
}

long double TPriceScale::PriceAt(int32_t y) const {
  const long double up = Baseline - y;
  return Log ? std::exp(LogMin + up * LogScale) : Min + up * static_cast<long double>(Scale);
}

long double TPriceScale::PixelWorth(int32_t y) const {
  // A pixel up multiplies the price by exp(LogScale); expm1 keeps the digits that subtracting 1
  // would lose.
  return Log ? PriceAt(y) * std::expm1(LogScale) : static_cast<long double>(Scale);
}

TPriceScale LinearPriceScale(const Real48& min, const Real48& scale, int16_t baseline,
                             int32_t band) {
  TPriceScale price;
  price.Min = min;
  price.Scale = scale.IsZero() ? Real48(1.0L) : scale;
  price.Baseline = baseline;
  price.Band = band;
  return price;
}

TPriceScale LogPriceScale(long double low, long double high, int32_t pixels, int16_t baseline,
                          int32_t band) {
  TPriceScale price;
  price.Log = true;
  price.Baseline = baseline;
  price.Band = band;
  // A flat line gets a tenth either way, so it stands in the middle.
  constexpr long double kFlatRatio = 1.1L;
  if (!(high > low)) {
    // For 110 alone this gives 100 to 121, with 110 halfway in logarithms.
    low /= kFlatRatio;
    high = low * kFlatRatio * kFlatRatio;
  }
  price.LogMin = std::log(low);
  // At least one pixel, so the division never meets zero.
  price.LogScale = (std::log(high) - price.LogMin) / std::max(pixels, 1);
  return price;
}
