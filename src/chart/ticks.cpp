#include "chart/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Below this a step's decimals are no longer printable in a label.
constexpr int kMaxDecimals = 12;

// The smallest step of 1, 2, 2.5 or 5 times a power of ten not below minStep,
// with the decimals that write it exactly.
void RoundStep(long double minStep, long double& step, int& decimals) {
  int power = static_cast<int>(std::floor(std::log10(minStep)));
  long double unit = std::pow(10.0L, power);
  // log10 may land a hair on either side of a power of ten.
  if (unit > minStep * (1 + 1e-12L)) {
    --power;
    unit /= 10;
  }
  struct TMantissa {
    long double Factor;
    int ExtraDecimal;  // 2.5 needs one more decimal than its power of ten
  };
  constexpr TMantissa kMantissas[] = {{1, 0}, {2, 0}, {2.5L, 1}, {5, 0}, {10, 0}};
  for (const TMantissa& m : kMantissas) {
    if (m.Factor * unit < minStep * (1 - 1e-12L)) continue;
    step = m.Factor * unit;
    const int stepPower = m.Factor == 10 ? power + 1 : power;
    decimals = std::max(0, -stepPower) + (m.ExtraDecimal && power <= 0 ? 1 : 0);
    return;
  }
}

}  // namespace

TTicks ChooseTicks(long double low, long double high, long double minStep) {
  TTicks ticks;
  if (!(minStep > 0) || !(low <= high) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  RoundStep(minStep, ticks.Step, ticks.Decimals);
  if (ticks.Decimals > kMaxDecimals) return {};
  // A tick a hair outside the range by rounding still belongs to it.
  const long double slack = ticks.Step * 1e-9L;
  const long double first = std::ceil((low - slack) / ticks.Step);
  const long double last = std::floor((high + slack) / ticks.Step);
  if (last - first > 1e6L) return {};
  if (last < first) return ticks;
  ticks.FirstIndex = static_cast<int64_t>(first);
  ticks.Count = static_cast<int32_t>(last - first) + 1;
  return ticks;
}

std::string TickText(long double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  std::string result = text;
  if (result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos) result.erase(0, 1);
  return result;
}
