#include "chart/axis_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "store/dates.h"

std::string ScaleText(long double value, long double step, int maxDecimals) {
  // No step (a single label): all the decimals the figure has.
  int decimals = maxDecimals;
  if (step > 0) decimals = static_cast<int>(std::ceil(-std::log10(step))) + 1;
  decimals = std::clamp(decimals, 0, maxDecimals);
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
  // "-0" and "-0.00" say nothing a plain zero does not.
  std::string result = text;
  if (result.find_first_not_of("-0.") == std::string::npos && result[0] == '-') result.erase(0, 1);
  return result;
}

void DrawValueLabels(ICanvas& canvas, const TChartFrame& frame, const TValueAxis& axis,
                     const TLabelArea& avoid) {
  if (axis.Min.IsZero()) return;
  const int32_t textHeight = canvas.TextHeight();
  const int32_t kLeft = axis.Left;
  auto label = [&](int32_t lineY, const std::string& text) {
    // Above its line; a line too near the top for that goes without.
    const int32_t top = lineY - textHeight;
    if (top < 0) return;
    const int32_t right = kLeft + canvas.TextWidth(text);
    if (avoid.Overlaps(kLeft, top, right, top + textHeight)) return;
    canvas.SetTextColor(axis.Color);
    canvas.TextOut(kLeft, Low16(top), text);
  };
  if (axis.Scale.IsZero()) {
    label(axis.Baseline, ScaleText(axis.Min / axis.Divisor, 0, axis.MaxDecimals));
    return;
  }
  const int32_t step = frame.Band * 2 / 5;
  if (step <= 0) return;
  const int32_t every = (textHeight + step) / step;  // grid lines per label
  const long double stepValue = step * every * axis.Scale / axis.Divisor;
  const int32_t top = axis.Baseline - 2 * frame.Band;
  int32_t n = 0;
  for (int32_t y = 0; y <= 5 * frame.Band; y += step) {
    if (y < top || y > axis.Baseline) continue;
    if (n++ % every != 0) continue;
    const long double value = axis.Min + (axis.Baseline - y) * static_cast<long double>(axis.Scale);
    label(y, ScaleText(value / axis.Divisor, stepValue, axis.MaxDecimals));
  }
}

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TwoDigits(int32_t n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

// The count of steps from a fixed start up to the date: a label goes where
// it changes from one visible day to the next.
int64_t Period(int32_t date, TDateStep step) {
  const int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  switch (step) {
    case TDateStep::Day:
      return date;
    case TDateStep::Week: {
      // Days since a Monday long ago, by the civil-from-days count.
      const int32_t y = month <= 2 ? year - 1 : year;
      const int32_t era = y / 400;
      const int32_t yoe = y - era * 400;
      const int32_t mp = (month + 9) % 12;
      const int32_t doy = (153 * mp + 2) / 5 + day - 1;
      const int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
      const int64_t days =
          static_cast<int64_t>(era) * 146097 + doe;  // 0 = 1 March 0000, a Wednesday
      return (days + 2) / 7;
    }
    case TDateStep::Month:
      return year * 12 + month - 1;
    case TDateStep::Quarter:
      return year * 4 + (month - 1) / 3;
    case TDateStep::Year:
      return year;
  }
  return 0;
}

struct TDateMark {
  int32_t X = 0;  // client x of the day's vertex, where the crosshair marks it
  int32_t Date = 0;
};

// Visible days where a new period of the step begins: where a day's period
// differs from the day's before it. The series' first day has none before
// it and gets no label, so a partial first week or month never crowds the
// next label out. mark returns false to stop the walk.
template <typename F>
void ForEachMark(const TChartFrame& frame, const TChartView& view, const TSeries& series,
                 TDateStep step, F&& mark) {
  const int32_t first = std::max<int32_t>(view.FirstDay(), 0);
  const int64_t lastColumn = static_cast<int64_t>(view.Position) + frame.Width() / view.DayWidth;
  const int32_t last =
      static_cast<int32_t>(std::min<int64_t>((lastColumn + 1) * view.Days - 1, series.Count() - 1));
  int64_t previous = -1;
  if (first > 0 && first - 1 < series.Count()) {
    const int32_t date = RoundToInt32(series.At(first - 1).R4);
    if (date != 0) previous = Period(date, step);
  }
  for (int32_t d = first; d <= last; ++d) {
    const int32_t date = RoundToInt32(series.At(d).R4);
    if (date == 0) continue;
    const int64_t period = Period(date, step);
    if (previous != -1 && period != previous &&
        !mark(TDateMark{static_cast<int32_t>(DayVertexX(d, view)), date}))
      return;
    previous = period;
  }
}

}  // namespace

std::string DateLabel(int32_t date, TDateStep step) {
  const int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "?";
  switch (step) {
    case TDateStep::Day:
    case TDateStep::Week:
      return std::to_string(day) + " " + name;
    case TDateStep::Month:
    case TDateStep::Quarter:
      return std::string(name) + " " + TwoDigits(year % 100);
    case TDateStep::Year:
      return std::to_string(year);
  }
  return {};
}

bool ChooseDateStep(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, TDateStep& step) {
  constexpr int32_t kGap = 12;
  bool any = false;
  for (TDateStep s :
       {TDateStep::Day, TDateStep::Week, TDateStep::Month, TDateStep::Quarter, TDateStep::Year}) {
    bool fits = true;
    int32_t freeFrom = INT32_MIN;
    ForEachMark(frame, view, series, s, [&](const TDateMark& m) {
      any = true;
      fits = m.X >= freeFrom;
      freeFrom = m.X + canvas.TextWidth(DateLabel(m.Date, s)) + kGap;
      return fits;  // the first overlap settles it
    });
    if (!any) return false;
    step = s;
    if (fits) return true;
  }
  return true;  // years, even if they crowd
}

void DrawDateLabels(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, int16_t y) {
  TDateStep step;
  if (!ChooseDateStep(canvas, frame, view, series, step)) return;
  canvas.SetTextColor(kLabelColor);
  ForEachMark(frame, view, series, step, [&](const TDateMark& m) {
    // A label that would run off the right edge is left out, not cut.
    const std::string label = DateLabel(m.Date, step);
    if (m.X + 2 + canvas.TextWidth(label) <= frame.Width())
      canvas.TextOut(Low16(m.X + 2), y, label);
    return true;
  });
}
