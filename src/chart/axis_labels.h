// The charts' scales as text: the price, index and mean-volume figures at
// round values beside the charts' edges and the dates along the bottom edge.
// Computed from the same minimum, scale and scroll position the lines are
// drawn with, and drawn over them on the chart's background, so that no line
// covers a digit.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_layout.h"
#include "chart/price_scale.h"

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

// The room a labelled line leaves at its chart's edges, in pixels above the
// baseline and below the chart's top: at the top a label's height (a label
// stands on its tick mark) and the row of a scale's name when the chart has
// one; a few pixels at the bottom.
struct THeadroom {
  int32_t Bottom = 0, Top = 0;
};

// Moves a line's minimum down and shrinks its scale so that its figures,
// which ScaleChart spread over `pixels` above the baseline, keep the
// headroom inside the `visible` pixels the chart shows (the upper chart's
// top lies above the window). A flat line (scale 0) is drawn at the middle,
// one unit a pixel. A line without a figure (minimum 0) stays as it is.
void AddHeadroom(Real48& min, Real48& scale, int32_t pixels, int32_t visible,
                 const THeadroom& room);

// Which edge of the chart a scale stands at.
enum class TAxisSide { Left, Right };

// One line's scale: figures are divided by Divisor (a company's thousandths
// of a dollar are shown as dollars).
struct TValueAxis {
  int16_t Baseline = 0;
  int16_t Top = 0;    // client y of the chart's highest visible row
  Real48 Min, Scale;  // as the line was plotted (a zero scale already 1)
  long double Divisor = 1;
  TAxisSide Side = TAxisSide::Left;
  int32_t Left = 0;  // a left scale's column starts here: 0 at the edge
  TColor Color = kLabelColor;
  std::string Name;  // written in the top row at its edge, when not empty
  // The upper chart's prices: placed by its mapping (which then stands in
  // for Min and Scale), at log steps on a log scale.
  const TPriceScale* Price = nullptr;
};

// The scale's round values between the chart's top and its baseline, each
// with a short tick mark at the chart's edge and its label standing on it,
// over the chart's background. Drawn after the lines, so no line covers a
// digit. A label that would overlap `avoid` is left out with its tick mark;
// the labels are at least two label heights apart. Returns the client x
// just right of a left scale's column (labels, name and their inset), where
// a second one may start.
int32_t DrawValueAxis(ICanvas& canvas, const TValueAxis& axis, int32_t width,
                      const TLabelArea& avoid);

// How far apart the date labels are.
enum class TDateStep { Day, Week, Month, Quarter, Year };

// The label of a date at this step: "5 Mar" for days and weeks, "Mar 97"
// for months and quarters ("Jan 00" after 1999), "1997" for years. With
// withYear a day or week label names the year too: "5 Jan 98".
std::string DateLabel(int32_t date, TDateStep step, bool withYear = false);

// The finest step whose labels, over the visible days of the series (dates
// in R4), do not overlap; false when no visible day has a date.
bool ChooseDateStep(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, TDateStep& step);

// The date labels at the first visible day of each day, week, month,
// quarter or year (whichever step fits), with their top at y; none that
// would run past the right edge. Day and week labels name the year on the
// first label and wherever the year changes.
void DrawDateLabels(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, int16_t y);
