// The charts' scales as text: the price, index and mean-volume figures at the
// horizontal grid lines and the dates along the bottom edge. Computed from
// the same minimum, scale and scroll position the lines are drawn with, and
// drawn before the lines, so that a label never hides a line's pixels.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_layout.h"

inline constexpr TColor kLabelColor{96, 96, 96};
inline constexpr TColor kVolumeLabelColor{140, 96, 140};

// A figure written with as many decimals (up to maxDecimals) as tell labels
// `step` apart: one more than the step's first significant decimal.
std::string ScaleText(long double value, long double step, int maxDecimals);

// A pixel rectangle that labels keep clear of (the readout strip).
struct TLabelArea {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Overlaps(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return left < Right && Left < right && top < Bottom && Top < bottom;
  }
};

// How one line's figures are labelled: figures are divided by Divisor (a
// company's thousandths of a dollar are shown as dollars); each label sits
// just above its grid line.
struct TValueAxis {
  int16_t Baseline = 0;
  Real48 Min, Scale;  // as ScaleChart left them (a zero scale: a flat line)
  long double Divisor = 1;
  int MaxDecimals = 2;
  int16_t Left = 3;  // client x of the labels
  TColor Color = kLabelColor;
};

// Labels the grid lines from the baseline up to 2 bands above it, at the
// left edge. A line without a figure gets none; a flat line gets one, its
// figure at the baseline. Labels that would overlap `avoid` or run off the
// top are left out, and so is every other one (or more) when the grid
// lines are closer than a label is high.
void DrawValueLabels(ICanvas& canvas, const TChartFrame& frame, const TValueAxis& axis,
                     const TLabelArea& avoid);

// How far apart the date labels are.
enum class TDateStep { Day, Week, Month, Quarter, Year };

// The label of a date at this step: "5 Mar" for days and weeks, "Mar 97"
// for months and quarters ("Jan 00" after 1999), "1997" for years.
std::string DateLabel(int32_t date, TDateStep step);

// The finest step whose labels, over the visible days of the series (dates
// in R4), do not overlap; false when no visible day has a date.
bool ChooseDateStep(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, TDateStep& step);

// The date labels at the first visible day of each day, week, month,
// quarter or year (whichever step fits), with their top at y; none that
// would run past the right edge.
void DrawDateLabels(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, int16_t y);
