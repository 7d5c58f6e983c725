#include "chart/axis_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "chart/log_scale.h"
#include "chart/ticks.h"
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

void AddHeadroom(Real48& min, Real48& scale, int32_t pixels, int32_t visible,
                 const THeadroom& room) {
  if (min.IsZero()) return;
  const int32_t span = visible - room.Bottom - room.Top;
  if (span <= 0) return;
  if (scale.IsZero()) {
    min = min - static_cast<long double>(room.Bottom + span / 2);
    scale = 1.0L;
    return;
  }
  const long double range = scale * static_cast<long double>(pixels);
  scale = range / span;
  min = min - room.Bottom * static_cast<long double>(scale);
}

int32_t DrawValueAxis(ICanvas& canvas, const TValueAxis& axis, int32_t width,
                      const TLabelArea& avoid) {
  const TPriceScale mapping =
      axis.Price ? *axis.Price : LinearPriceScale(axis.Min, axis.Scale, axis.Baseline, 0);
  if ((!axis.Price && axis.Scale.IsZero()) || axis.Divisor <= 0) return axis.Left;
  const int32_t textHeight = canvas.TextHeight();
  const int32_t nameRows = axis.Name.empty() ? 0 : textHeight;
  // The figure at a client y, and back as the lines plot it.
  auto valueAt = [&](int32_t y) { return mapping.PriceAt(y) / axis.Divisor; };
  auto yOf = [&](long double value) -> int32_t {
    if (axis.Price) return mapping.Y(value * axis.Divisor);
    return axis.Baseline - RoundToInt32((value * axis.Divisor - axis.Min) / axis.Scale);
  };
  // A label stands on its tick mark, so the highest tick leaves a label's
  // height below the top (and the name). Every figure the charts hold is
  // positive: no scale below zero.
  const long double low = std::max(0.0L, valueAt(axis.Baseline));
  const long double high = valueAt(axis.Top + nameRows + textHeight);
  const int32_t minGap = 2 * textHeight;
  std::vector<TTickMark> ticks;
  if (mapping.Log) {
    ticks = LogTicks(mapping, axis.Divisor, low, high, minGap);
  } else {
    const TTicks steps = ChooseTicks(low, high, minGap * mapping.PixelWorth(0) / axis.Divisor);
    for (int32_t i = 0; i < steps.Count; ++i)
      ticks.push_back({steps.Value(i), TickText(steps.Value(i), steps.Decimals)});
  }

  // A mark beside a label would read as a minus sign; under the whole of
  // it, it reads as the line the label stands on.
  constexpr int32_t kInset = 2;
  const bool left = axis.Side == TAxisSide::Left;
  struct TLabel {
    int32_t Y, X, Width;
    std::string Text;
  };
  std::vector<TLabel> labels;
  auto place = [&](int32_t top, const std::string& text) -> std::optional<int32_t> {
    const int32_t textWidth = canvas.TextWidth(text);
    const int32_t x = left ? axis.Left + kInset : width - kInset - textWidth;
    if (avoid.Overlaps(x, top, x + textWidth, top + textHeight + 1)) return std::nullopt;
    return x;
  };
  for (const TTickMark& tick : ticks) {
    const int32_t y = yOf(tick.Value);
    if (const auto x = place(y - textHeight, tick.Text))
      labels.push_back({y, *x, canvas.TextWidth(tick.Text), tick.Text});
  }
  std::optional<int32_t> nameX;
  if (!axis.Name.empty()) nameX = place(axis.Top, axis.Name);
  int32_t right = axis.Left;
  for (const TLabel& label : labels) right = std::max(right, label.X + label.Width + kInset);
  if (labels.empty() && !nameX) return right;

  canvas.SelectPen({1, axis.Color});
  for (const TLabel& label : labels) {
    canvas.MoveTo(Low16(left ? axis.Left : label.X - kInset), Low16(label.Y));
    canvas.LineTo(Low16(left ? label.X + label.Width + kInset : width), Low16(label.Y));
  }
  canvas.SetTextColor(axis.Color);
  for (const TLabel& label : labels)
    canvas.TextOut(Low16(label.X), Low16(label.Y - textHeight), label.Text);
  if (nameX) canvas.TextOut(Low16(*nameX), axis.Top, axis.Name);
  return right;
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
  std::string Text;
};

// Visible days where a new period of the step begins: where a day's period
// differs from the day's before it. The series' first day has none before
// it and gets no label, so a partial first week or month never crowds the
// next label out. The marks are found one at a time: a step too fine for
// the view is given up at its first crowded label, without walking every
// day in view (a whole period holds thousands).
class TMarkWalk {
 public:
  TMarkWalk(const TChartFrame& frame, const TChartView& view, const TSeries& series, TDateStep step)
      : view_(view), series_(series), step_(step) {
    day_ = std::max<int32_t>(view.FirstDay(), 0);
    const int64_t lastColumn = static_cast<int64_t>(view.Position) + frame.Width() / view.DayWidth;
    last_ = static_cast<int32_t>(
        std::min<int64_t>((lastColumn + 1) * view.Days - 1, series.Count() - 1));
    if (day_ > 0 && day_ - 1 < series.Count()) {
      const int32_t date = RoundToInt32(series.At(day_ - 1).R4);
      if (date != 0) previous_ = Period(date, step);
    }
  }

  // The next mark; false past the last visible day.
  bool Next(TDateMark& mark) {
    for (; day_ <= last_; ++day_) {
      const int32_t date = RoundToInt32(series_.At(day_).R4);
      if (date == 0) continue;
      const int64_t period = Period(date, step_);
      const bool begins = previous_ != -1 && period != previous_;
      previous_ = period;
      if (!begins) continue;
      mark = {static_cast<int32_t>(DayVertexX(day_, view_)), date, {}};
      ++day_;
      return true;
    }
    return false;
  }

 private:
  const TChartView& view_;
  const TSeries& series_;
  TDateStep step_;
  int32_t day_ = 0, last_ = 0;
  int64_t previous_ = -1;
};

constexpr int32_t kDateGap = 12;  // the least room between two date labels

enum class TLabelFit { NoMarks, Crowded, Fits };

// Gives each mark of the walk its text, up to the first that would overlap
// the one before it (Crowded then). With dropCrowded such a mark gets no
// text instead, and the walk goes on. Day and week labels show the year
// instead where it changes from the mark before, and the first names its
// year as well when that still leaves room before the second.
TLabelFit LabelMarks(ICanvas& canvas, TMarkWalk& walk, TDateStep step, bool dropCrowded,
                     std::vector<TDateMark>& marks) {
  marks.clear();
  TDateMark m, next;
  if (!walk.Next(m)) return TLabelFit::NoMarks;
  bool hasNext = walk.Next(next);
  const bool daily = step == TDateStep::Day || step == TDateStep::Week;
  int32_t freeFrom = INT32_MIN;
  int32_t previousDate = 0;
  for (bool first = true;; first = false) {
    if (m.X < freeFrom) {
      if (!dropCrowded) return TLabelFit::Crowded;
    } else {
      if (daily && !first && m.Date / 10000 != previousDate / 10000) {
        m.Text = DateLabel(m.Date, TDateStep::Year);
      } else {
        m.Text = DateLabel(m.Date, step, daily && first);
        if (daily && first && hasNext && m.X + canvas.TextWidth(m.Text) + kDateGap > next.X)
          m.Text = DateLabel(m.Date, step);
      }
      freeFrom = m.X + canvas.TextWidth(m.Text) + kDateGap;
    }
    previousDate = m.Date;
    marks.push_back(std::move(m));
    if (!hasNext) return TLabelFit::Fits;
    m = std::move(next);
    hasNext = walk.Next(next);
  }
}

}  // namespace

std::string DateLabel(int32_t date, TDateStep step, bool withYear) {
  const int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "?";
  switch (step) {
    case TDateStep::Day:
    case TDateStep::Week:
      return std::to_string(day) + " " + name + (withYear ? " " + TwoDigits(year % 100) : "");
    case TDateStep::Month:
    case TDateStep::Quarter:
      return std::string(name) + " " + TwoDigits(year % 100);
    case TDateStep::Year:
      return std::to_string(year);
  }
  return {};
}

namespace {

// The finest step whose labels fit, with its marks labelled.
bool ChooseMarks(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                 const TSeries& series, TDateStep& step, std::vector<TDateMark>& marks) {
  for (TDateStep s :
       {TDateStep::Day, TDateStep::Week, TDateStep::Month, TDateStep::Quarter, TDateStep::Year}) {
    TMarkWalk walk(frame, view, series, s);
    const TLabelFit fit = LabelMarks(canvas, walk, s, s == TDateStep::Year, marks);
    if (fit == TLabelFit::NoMarks) return false;
    step = s;
    if (fit == TLabelFit::Fits) return true;
  }
  return true;
}

}  // namespace

bool ChooseDateStep(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, TDateStep& step) {
  std::vector<TDateMark> marks;
  return ChooseMarks(canvas, frame, view, series, step, marks);
}

void DrawDateLabels(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                    const TSeries& series, int16_t y) {
  TDateStep step;
  std::vector<TDateMark> marks;
  if (!ChooseMarks(canvas, frame, view, series, step, marks)) return;
  canvas.SetTextColor(kLabelColor);
  for (const TDateMark& m : marks) {
    // A crowded year has no text; a label that would run off the right
    // edge is left out, not cut.
    if (!m.Text.empty() && m.X + 2 + canvas.TextWidth(m.Text) <= frame.Width())
      canvas.TextOut(Low16(m.X + 2), y, m.Text);
  }
}
