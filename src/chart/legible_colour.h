// Colours that stay legible on whatever ground the desktop's palette gives:
// a colour keeps its hue, and is moved toward white on a dark ground (toward
// black on a light one) only as far as it must be to stand out.
//
// Contrast is the ratio of relative luminances as the Web's accessibility
// guidelines define it, from 1 (none) to 21 (black on white); 3 is their
// floor for large text and graphics. So the documented colours on white are
// all kept: dark red (128, 0, 0) has 10.4, grey (128, 128, 128) 3.9.
#pragma once

#include "platform/canvas.h"

inline constexpr double kLegibleContrast = 3.0;

double Contrast(const TColor& a, const TColor& b);
// Whether the ground is dark: its luminance is below that of mid grey.
bool IsDark(const TColor& ground);
// colour itself when it stands out from ground by kLegibleContrast, else
// the nearest mix of it with white (dark ground) or black (light ground)
// that does.
TColor LegibleOn(const TColor& colour, const TColor& ground);
