/*
 * Turns the figures of the day under the pointer into the strip's texts and paints its labels.
 * ComposeReadout reads the market point first and the company point second, so the company's date
 * wins when both have the day. The figures are rounded to whole numbers before their digits are
 * split off by integer division. In the result an unset text keeps what the strip shows, while an
 * empty string blanks it.
 */
#include "chart/readout_text.h"

#include <algorithm>
#include <cmath>

#include "store/dates.h"
#include "store/real48.h"

std::string MarketText(long double r, int32_t& number) {
  // The sign comes from r before rounding, so -0.04 gives number 0 but still reads "- 0.0 %".
  number = RoundToInt32(std::fabs(r * 10));
  return std::string(r >= 0 ? "+ " : "- ") + std::to_string(number / 10) + "." +
         std::to_string(number % 10) + " %";
}

std::string DollarText(long double thousandths) {
  const int32_t v = RoundToInt32(thousandths);
  // Each decimal is split off by itself so that zeros keep their place: 1050 gives 0, 5, 0 after
  // the point.
  return std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 100) +
         std::to_string(v % 100 / 10) + std::to_string(v % 10);
}

std::string DateText(int32_t date) {
  const int32_t year = date / 10000;
  std::string yy = std::to_string(year % 100);
  if (year >= 2000 && yy.size() < 2) yy = "0" + yy;
  return std::to_string(date % 100) + " / " + std::to_string(date / 100 % 100) + " / " + yy;
}

std::string ChangeText(long double close, long double previousClose) {
  // Checked before the division by previousClose; a missing close of 0 would otherwise read as a
  // fall of 100 %.
  if (close == 0 || previousClose == 0) return {};
  int32_t number = 0;
  return MarketText((close - previousClose) / previousClose * 100, number);
}

std::string VolumeText(long double volume) {
  const int32_t v = RoundToInt32(volume);
  return v == 0 ? std::string() : std::to_string(v);
}

TReadout ClearedCompanyReadout() {
  TReadout readout;
  readout.Open = readout.Close = readout.Change = readout.Volume = "";
  readout.High = readout.Low = "";
  return readout;
}

TReadout ComposeReadout(int32_t mouseDay, bool marketShown, const TCollection<TDayPoint>& market,
                        const TCollection<TDayPoint>& company, const THighLowSeries* highLow) {
  TReadout readout;
  if (mouseDay >= 0 && mouseDay <= market.Count() - 1 && marketShown) {
    const TDayPoint& p = market.At(mouseDay);
    int32_t number = 0;
    readout.Market = MarketText(p.R1, number);
    readout.ReadoutNumber = number;
    if (!MarketHasFigures(p)) readout.Market = "NoDat";
    readout.ReadoutDate = RoundToInt32(p.R4);
  }
  if (mouseDay >= 0 && mouseDay <= company.Count() - 1) {
    const TDayPoint& p = company.At(mouseDay);
    readout.ReadoutDate = RoundToInt32(p.R4);
    // A weekday without the company's line (a holiday) has no prices: blank
    // fields, not a price of zero.
    if (!CompanyTraded(p)) {
      readout.Open = readout.Close = readout.Change = readout.Volume = "";
    } else {
      readout.Open = DollarText(p.R1);
      readout.Close = DollarText(p.R2);
      constexpr int32_t kChangeLookBack = 10;  // weekdays
      long double previous = 0;
      // Goes back to the nearest day with a close, past holidays: for day 20 it tries 19 down to
      // 10. If none has one, previous stays 0 and ChangeText returns an empty text.
      for (int32_t d = mouseDay - 1; d >= 0 && d >= mouseDay - kChangeLookBack && previous == 0;
           --d)
        previous = company.At(d).R2;
      readout.Change = ChangeText(p.R2, previous);
      readout.Volume = VolumeText(p.R3);
    }
    if (highLow) {
      const auto day = static_cast<size_t>(mouseDay);
      // The highs and lows may end before the company series does; later days get a default range.
      const THighLow range = day < highLow->size() ? (*highLow)[day] : THighLow{};
      const bool bar = IsSaneBar(p.R1, p.R2, range);
      readout.High = bar ? DollarText(range.High) : "";
      readout.Low = bar ? DollarText(range.Low) : "";
    }
  }
  // Day and Date stay unset here, so the strip keeps its earlier ones.
  if (readout.ReadoutDate == 0) return readout;
  std::string monthName, weekdayName;
  DateNames(readout.ReadoutDate, monthName, weekdayName);
  readout.Day = weekdayName;
  readout.Date = DateText(readout.ReadoutDate);
  return readout;
}

namespace {

// Codes are at most 10 characters; the room runs from after the weekday
// (its field is 70 wide) to just before "Open:" at 150, both taken from the
// code's own place.
void PaintCode(ICanvas& canvas, std::string_view code, int16_t left, int16_t top) {
  code = code.substr(0, 10);
  if (code.size() <= 3) return canvas.TextOut(left, top, code);
  const int16_t roomLeft = static_cast<int16_t>(left - 28),
                roomRight = static_cast<int16_t>(left + 46);
  const int16_t width = canvas.TextWidth(code);
  // Starts at left if the code then ends by roomRight, else moves left, at most to roomLeft. With
  // left 100 the room is 72 to 146: width 60 starts at 86, width 90 at 72, with 74 pixels to fit
  // into.
  const auto x = static_cast<int16_t>(std::clamp<int>(roomRight - width, roomLeft, left));
  canvas.TextOutWithin(x, top, code, static_cast<int16_t>(roomRight - x));
}

}  // namespace

void PaintReadoutLabels(ICanvas& canvas, std::string_view codeText, const TReadoutLayout& layout) {
  // Each label at the top of its field: x, and the band's first row.
  const auto x = [&](std::size_t field) { return static_cast<int16_t>(layout.Fields[field].X); };
  const auto y = [&](std::size_t field) {
    // A band is two rows, so at row height 15 the labels of band 1 stand at y 30.
    return static_cast<int16_t>(layout.Fields[field].Band * 2 * layout.RowHeight);
  };
  canvas.SetTextColor({128, 0, 0});
  canvas.TextOut(x(kCloseField), y(kCloseField), "Close:");
  PaintCode(canvas, codeText, x(kCodeField), y(kCodeField));
  canvas.SetTextColor({128, 128, 128});
  canvas.TextOut(x(kVolumeField), y(kVolumeField), "Volume (100s):");
  canvas.TextOut(x(kChangeField), y(kChangeField), "%");
  canvas.SetTextColor({0, 0, 0});
  canvas.TextOut(x(kOpenField), y(kOpenField), "Open:");
  canvas.TextOut(x(kMarketField), y(kMarketField), "Market:");
  // While a bar style is on.
  if (layout.Fields[kHighField].Width > 0) {
    canvas.TextOut(x(kHighField), y(kHighField), "High:");
    canvas.TextOut(x(kLowField), y(kLowField), "Low:");
  }
}
