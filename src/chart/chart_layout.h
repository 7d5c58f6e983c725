// The chart display as canvas calls: the band layout, the grid, the scaling
// of the visible days and the two lines of a chart.
//
// Horizontal geometry: day d's cell spans logical x d * DayWidth to
// (d + 1) * DayWidth, and the view's left edge is at logical x
// position * unit. Every x handed to the canvas is relative to that edge
// (client x), so a view far to the right of a long series (logical x beyond
// 32767) still draws; what lands outside the window is clipped by the canvas.
// Vertical positions are client y, derived from the band height; every
// coordinate is cut to its low 16 bits when it reaches the canvas.
#pragma once

#include <cstdint>

#include "chart/chart_frame.h"
#include "platform/canvas.h"
#include "platform/collection.h"
#include "store/day_point.h"

using TSeries = TCollection<TDayPoint>;

// What a paint reads of the main window's horizontal state.
struct TChartView {
  int16_t DayWidth = 10;  // pixels per day cell, at least 1
  int32_t Position = 0;   // scroll position: the first visible day
  int16_t Unit = 10;      // scroller pixels per position step
  // Days a column: 1 in the views of one day a cell. Zoomed out past one
  // day a pixel it is 2, 4, 8 ...; then DayWidth and Unit are 1 and
  // Position counts columns, column c holding days c * Days onwards.
  int32_t Days = 1;

  int32_t OriginX() const { return Position * Unit; }
  int32_t FirstDay() const { return Position * Days; }
  bool operator==(const TChartView&) const = default;
};

// Columns of a view of `days` days a column over dayCount days.
inline int32_t ColumnCount(int32_t dayCount, int32_t days) {
  return days > 1 ? (dayCount + days - 1) / days : dayCount;
}

inline int16_t Low16(int64_t value) {
  return static_cast<int16_t>(value);
}

// The one rule of where a day is on screen, for the pointer, the strip, the
// crosshair and the date labels alike: client x lies in the cell of the day
// DayUnderPointer gives (as a 16-bit value), and that day stands at its
// vertex, the right end of its cell, where its figure is plotted.
inline int32_t DayUnderPointer(int16_t x, int16_t dayWidth, int32_t position) {
  return static_cast<int16_t>(static_cast<int16_t>(x / dayWidth) + position);
}
inline int64_t DayVertexX(int32_t day, const TChartView& view) {
  const int32_t column = view.Days > 1 ? day / view.Days : day;
  return (static_cast<int64_t>(column) + 1) * view.DayWidth - view.OriginX();
}
// The day the pointer at client x stands for in any view. In a column view
// it is the newest day of the column under the pointer (the column's vertex
// is drawn at its right end, as a day's is), or the series' last day when
// the column holds it.
inline int32_t ViewDayUnderPointer(int16_t x, const TChartView& view, int32_t dayCount) {
  if (view.Days <= 1) return DayUnderPointer(x, view.DayWidth, view.Position);
  const int32_t first = (view.Position + x / view.DayWidth) * view.Days;
  const int32_t newest = first + view.Days - 1;
  return first < dayCount && newest >= dayCount ? dayCount - 1 : newest;
}

// Baselines (client y of a line's zero height) and the readout strip's place.
inline int16_t CompanyBaseline(const TChartFrame& frame) {
  return Low16(2 * frame.Band - 5);
}
inline int16_t MarketBaseline(const TChartFrame& frame) {
  return Low16(4 * frame.Band + frame.Band / 4 + 10);
}
struct TReadoutPlace {
  int32_t X = 0, Y = 0;
};
inline TReadoutPlace ReadoutPlace(const TChartFrame& frame) {
  return {1, frame.Band * 5 / 2 - 49};
}

// The grey grid: horizontal lines every 2/5 band (none when the band is too
// small to give a step), vertical lines on every cell boundary, or every
// fifth when 60 or more cells fit across. With a minGap, only every second,
// fourth, ... of those vertical lines is drawn, the fewest left out that
// keep them minGap pixels apart, so a narrow zoom gives no hatch.
void DrawGrid(ICanvas& canvas, const TChartFrame& frame, const TChartView& view, const TPen& pen,
              int32_t minGap = 0);

// The pixels between two vertical grid lines.
int32_t GridColumnStep(const TChartFrame& frame, const TChartView& view, int32_t minGap = 0);

// The extremes of one scaling step; a zero extreme counts as not yet set.
struct TExtremes {
  Real48 ValueMin, ValueMax, VolumeMin, VolumeMax;
};
void TakeExtremes(TExtremes& extremes, const TDayPoint& point);

// Minimum and scale of both lines over the day before the view and the days
// whose cells start inside it.
void ScaleChart(TChartFrame& frame, const TChartView& view, const TSeries& series);

// One line being drawn.
struct TPlotLine {
  int32_t X = 0;  // logical x of the current day's cell
  int32_t Y = 0;  // running height above the baseline
  bool First = true;
  int16_t Baseline = 0;
  int16_t DayWidth = 10;
  int32_t OriginX = 0;  // logical x of the view's left edge
};

// The per-day step: the vertex at the right end of the day's cell; a zero
// figure moves there at the previous height without drawing, and before the
// line's first figure draws nothing at all. A zero scale
// is replaced by 1 in the frame.
void PlotValuePoint(ICanvas& canvas, TChartFrame& frame, TPlotLine& line, const TDayPoint& point);
void PlotVolumePoint(ICanvas& canvas, TChartFrame& frame, TPlotLine& line, const TDayPoint& point);

// The value line (second real) and the volume line (third real) over the
// visible days, from the day before the view.
void DrawValueLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                   const TSeries& series, const TPen& pen, int16_t baseline);
void DrawVolumeLine(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                    const TSeries& series, const TPen& pen, int16_t baseline);

// Scales the series, then draws the volume line (only with the flag) and the
// value line over it.
void DrawChart(ICanvas& canvas, TChartFrame& frame, const TChartView& view, const TSeries& series,
               const TPen& valuePen, const TPen* volumePen, int16_t baseline, bool volume);
