// The readout strip's texts for the day under the pointer, and its painted
// first row of labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/readout_layout.h"
#include "platform/canvas.h"
#include "platform/collection.h"
#include "store/day_point.h"
#include "store/high_low.h"

// The market's mean change r of a day as "+ 2.4 %" or "- 0.0 %"; number is
// |r * 10| rounded, the tenths the text is made of.
std::string MarketText(long double r, int32_t& number);
// Thousandths of a dollar as dollars: 1234 gives "1.234", 50 gives "0.050".
std::string DollarText(long double thousandths);
// A yyyymmdd date as "5 / 3 / 97"; years after 1999 with two digits, so
// 2 November 2000 reads "2 / 11 / 00".
std::string DateText(int32_t date);
// A company's change from the previous day's close to this day's, in the
// market text's style ("+ 2.4 %"); empty when either close is missing (0).
std::string ChangeText(long double close, long double previousClose);
// A day's volume as a whole number; empty for a day without one.
std::string VolumeText(long double volume);

// Whether a company day has its line (an open or a close; a holiday has
// neither), and whether a market day has figures (a volume; else "NoDat").
inline bool CompanyTraded(const TDayPoint& p) {
  return !(p.R1.IsZero() && p.R2.IsZero());
}
inline bool MarketHasFigures(const TDayPoint& p) {
  return !p.R3.IsZero();
}

// What one readout update puts into the strip. A text left empty (nullopt)
// keeps the strip's earlier text.
struct TReadout {
  std::optional<std::string> Market, Open, Close, Change, Volume, Day, Date;
  std::optional<std::string> High, Low;  // only with the company's highs and lows
  int32_t ReadoutDate = 0;               // the date shown, 0 when none
  std::optional<int32_t> ReadoutNumber;  // set when the market text was composed
};

// The texts for day `mouseDay`: the market part only while the market series
// is shown, the company part whenever the company series has the day; the
// date from the company point, else the market point. Days outside a series
// (also negative ones) leave its texts alone; a company day without its line
// (no open and no close) empties the company's fields. Given the company's
// highs and lows (a bar style is on), High and Low are filled too: blank on
// a day whose figures make no sane bar, as the chart draws its close alone.
TReadout ComposeReadout(int32_t mouseDay, bool marketShown, const TCollection<TDayPoint>& market,
                        const TCollection<TDayPoint>& company,
                        const THighLowSeries* highLow = nullptr);

// The readout with every text of the company part cleared: what the strip
// shows once the company series it read is gone or replaced.
TReadout ClearedCompanyReadout();

// The strip's first row: labels and the company code, in three text
// colours. A code of up to three characters stands at x 100; a longer one
// (up to 10) is moved left into the room after the weekday and squeezed if
// need be, so that it never runs into "Open:".
void PaintReadoutLabels(ICanvas& canvas, std::string_view codeText,
                        const TReadoutLayout& layout = DocumentedReadoutLayout());
