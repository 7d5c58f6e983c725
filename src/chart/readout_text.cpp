#include "chart/readout_text.h"

#include <cmath>

#include "store/dates.h"
#include "store/real48.h"

std::string MarketText(long double r, int32_t& number) {
  number = RoundToInt32(std::fabs(r * 10));
  return std::string(r >= 0 ? "+ " : "- ") + std::to_string(number / 10) + "." +
         std::to_string(number % 10) + " %";
}

std::string DollarText(long double thousandths) {
  const int32_t v = RoundToInt32(thousandths);
  return std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 100) +
         std::to_string(v % 100 / 10) + std::to_string(v % 10);
}

std::string DateText(int32_t date) {
  return std::to_string(date % 100) + " / " + std::to_string(date / 100 % 100) + " / " +
         std::to_string(date / 10000 % 100);
}

TReadout ComposeReadout(int32_t mouseDay, bool marketShown, const TCollection<TDayPoint>& market,
                        const TCollection<TDayPoint>& company) {
  TReadout readout;
  if (mouseDay >= 0 && mouseDay <= market.Count() - 1 && marketShown) {
    const TDayPoint& p = market.At(mouseDay);
    int32_t number = 0;
    readout.Market = MarketText(p.R1, number);
    readout.ReadoutNumber = number;
    if (p.R3.IsZero()) readout.Market = "NoDat";
    readout.ReadoutDate = RoundToInt32(p.R4);
  }
  if (mouseDay >= 0 && mouseDay <= company.Count() - 1) {
    const TDayPoint& p = company.At(mouseDay);
    readout.Open = DollarText(p.R1);
    readout.Close = DollarText(p.R2);
    readout.ReadoutDate = RoundToInt32(p.R4);
  }
  if (readout.ReadoutDate == 0) return readout;
  std::string monthName, weekdayName;
  DateNames(readout.ReadoutDate, monthName, weekdayName);
  readout.Day = weekdayName;
  readout.Date = DateText(readout.ReadoutDate);
  return readout;
}

void PaintReadoutLabels(ICanvas& canvas, std::string_view codeText) {
  canvas.SetTextColor({128, 0, 0});
  canvas.TextOut(230, 0, "Close:");
  canvas.TextOut(100, 0, codeText.substr(0, 3));
  canvas.SetTextColor({128, 128, 128});
  canvas.TextOut(410, 0, "Volume (100s):");
  canvas.TextOut(330, 0, "%");
  canvas.SetTextColor({0, 0, 0});
  canvas.TextOut(150, 0, "Open:");
  canvas.TextOut(545, 0, "Market:");
}
