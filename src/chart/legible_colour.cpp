/*
 * Measures the contrast between two colours and shifts a colour toward white or black until it
 * reaches the required ratio. LegibleOn tests each mix with Contrast and takes its direction from
 * IsDark.
 */
#include "chart/legible_colour.h"

#include <algorithm>
#include <cmath>

namespace {

double Channel(uint8_t value) {
  const double c = value / 255.0;
  // Undoes the sRGB curve, since luminance adds up only in linear light.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const TColor& c) {
  return 0.2126 * Channel(c.Red) + 0.7152 * Channel(c.Green) + 0.0722 * Channel(c.Blue);
}

uint8_t Mix(uint8_t from, uint8_t to, int step, int steps) {
  // The difference is signed, so it mixes downward too: 200 toward 0 at step 5 of 20 gives 150.
  return static_cast<uint8_t>(std::lround(from + (to - from) * static_cast<double>(step) / steps));
}

}  // namespace

double Contrast(const TColor& a, const TColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const TColor& ground) {
  return Luminance(ground) < Luminance({128, 128, 128});
}

TColor LegibleOn(const TColor& colour, const TColor& ground) {
  if (Contrast(colour, ground) >= kLegibleContrast) return colour;
  const uint8_t target = IsDark(ground) ? 255 : 0;
  constexpr int kSteps = 20;
  TColor mixed = colour;
  for (int step = 1; step <= kSteps; ++step) {
    // Mixed from the given colour each time, so rounding does not build up. Step 20 is the target
    // itself.
    mixed = {Mix(colour.Red, target, step, kSteps), Mix(colour.Green, target, step, kSteps),
             Mix(colour.Blue, target, step, kSteps)};
    if (Contrast(mixed, ground) >= kLegibleContrast) break;
  }
  return mixed;
}
