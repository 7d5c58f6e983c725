#include "chart/log_scale.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

#include "chart/ticks.h"

namespace {

// Decades beyond these hold no price a day file can give.
constexpr int kLowestPower = -4, kHighestPower = 10;

// So many log steps make a scale that reads as one; fewer, over a range
// too narrow for them, give way to linear steps when those are more.
constexpr std::size_t kEnoughLogTicks = 3;

// One way of thinning: the mantissas kept in a decade, and every how many
// decades.
struct TLogLevel {
  std::vector<int> Mantissas;
  int DecadeStep = 1;
};

std::vector<TTickMark> LevelTicks(const TLogLevel& level, long double low, long double high) {
  std::vector<TTickMark> ticks;
  // A tick a hair outside the range by rounding still belongs to it.
  const long double lo = low * (1 - 1e-9L), hi = high * (1 + 1e-9L);
  for (int power = kLowestPower; power <= kHighestPower; ++power) {
    if (power % level.DecadeStep != 0) continue;
    const long double unit = std::pow(10.0L, power);
    for (const int m : level.Mantissas) {
      const long double value = m * unit;
      if (value >= lo && value <= hi)
        ticks.push_back({value, TickText(value, std::max(0, -power))});
    }
  }
  return ticks;
}

bool Apart(const std::vector<TTickMark>& ticks, const TPriceScale& price, long double divisor,
           int32_t minGap) {
  for (size_t i = 1; i < ticks.size(); ++i)
    if (price.Y(ticks[i - 1].Value * divisor) - price.Y(ticks[i].Value * divisor) < minGap)
      return false;
  return true;
}

}  // namespace

std::vector<TTickMark> LogTicks(const TPriceScale& price, long double divisor, long double low,
                                long double high, int32_t minGap) {
  if (!(low > 0) || !(low <= high) || !std::isfinite(high) || divisor <= 0) return {};
  std::vector<TTickMark> logTicks;
  const std::vector<TLogLevel> levels = {{{1, 2, 5}, 1}, {{1}, 1}, {{1}, 2}, {{1}, 5}, {{1}, 10}};
  for (const TLogLevel& level : levels) {
    logTicks = LevelTicks(level, low, high);
    if (Apart(logTicks, price, divisor, minGap)) break;
    logTicks.clear();
  }
  // Linear steps wide enough at the top, where a pixel is worth the most,
  // are wide enough everywhere below it.
  const long double topWorth = price.PixelWorth(price.Y(high * divisor)) / divisor;
  const TTicks linear = ChooseTicks(low, high, minGap * topWorth);
  if (logTicks.size() >= kEnoughLogTicks || linear.Count <= static_cast<int32_t>(logTicks.size()))
    return logTicks;
  std::vector<TTickMark> ticks;
  for (int32_t i = 0; i < linear.Count; ++i)
    ticks.push_back({linear.Value(i), TickText(linear.Value(i), linear.Decimals)});
  return ticks;
}

void AddLogHeadroom(TPriceScale& price, int32_t pixels, int32_t visible, int32_t bottom,
                    int32_t top) {
  const int32_t span = visible - bottom - top;
  if (span <= 0) return;
  price.LogScale = price.LogScale * pixels / span;
  price.LogMin -= bottom * price.LogScale;
}
