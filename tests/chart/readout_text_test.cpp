#include "chart/readout_text.h"

#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

TEST(ReadoutText, MarketChange) {
  struct Case {
    long double r;
    const char* text;
    int32_t number;
  };
  const Case cases[] = {
      {2.37L, "+ 2.4 %", 24},       {2.7L, "+ 2.7 %", 27},
      {2.96L, "+ 3.0 %", 30},       {0, "+ 0.0 %", 0},
      {-0.04L, "- 0.0 %", 0},       {-12.25L, "- 12.2 %", 122},
      {123.46L, "+ 123.5 %", 1235},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t number = -1;
    // The figure reaches the text as a stored real.
    EXPECT_EQ(MarketText(Real48(c.r), number), c.text);
    EXPECT_EQ(number, c.number);
  }
}

TEST(ReadoutText, DollarsAndDates) {
  const std::pair<long double, const char*> dollars[] = {
      {1234, "1.234"}, {50, "0.050"},       {12500, "12.500"},
      {0, "0.000"},    {999.5L, "1.000"},   {1000.5L, "1.000"},  // halves to even
      {7, "0.007"},    {123456, "123.456"},
  };
  for (const auto& [value, text] : dollars) EXPECT_EQ(DollarText(value), text);

  // Years after 1999 take two digits; the 1900s read as they always did.
  const std::pair<int32_t, const char*> dates[] = {
      {19970305, "5 / 3 / 97"},  {19991231, "31 / 12 / 99"}, {20000110, "10 / 1 / 00"},
      {20001102, "2 / 11 / 00"}, {20010102, "2 / 1 / 01"},   {20091231, "31 / 12 / 09"},
      {20100101, "1 / 1 / 10"},  {19050305, "5 / 3 / 5"},
  };
  for (const auto& [date, text] : dates) EXPECT_EQ(DateText(date), text);
}

class ComposeReadoutTest : public testing::Test {
 protected:
  void SetUp() override {
    // The market has four days, the company three.
    Add(market, 2.37L, 2100, 5000, 19970303);
    Add(market, -12.25L, 2050, 0, 19970304);
    Add(market, 0.5L, 2060, 4000, 19970305);
    Add(market, 1, 2080, 4500, 19970306);
    Add(company, 1234, 1250, 300, 19970303);
    Add(company, 0, 0, 0, 19970304);
    Add(company, 50, 12500, 10, 19970305);
  }
  static void Add(TCollection<TDayPoint>& s, long double r1, long double r2, long double r3,
                  long double r4) {
    s.Insert(std::make_shared<TDayPoint>(r1, r2, r3, r4));
  }
  TCollection<TDayPoint> market{200, 20}, company{200, 20};
};

TEST_F(ComposeReadoutTest, ADayBothSeriesHave) {
  const TReadout r = ComposeReadout(0, true, market, company);
  EXPECT_EQ(r.Market, "+ 2.4 %");
  EXPECT_EQ(r.ReadoutNumber, 24);
  EXPECT_EQ(r.Open, "1.234");
  EXPECT_EQ(r.Close, "1.250");
  EXPECT_EQ(r.ReadoutDate, 19970303);
  EXPECT_EQ(r.Day, "Monday");
  EXPECT_EQ(r.Date, "3 / 3 / 97");
  // The first day has no previous close; its volume is shown.
  EXPECT_EQ(r.Change, "");
  EXPECT_EQ(r.Volume, "300");
}

TEST_F(ComposeReadoutTest, HighAndLowOnlyWithTheCompanysHighsAndLows) {
  // The first day makes a bar, the third's high is below its close; the
  // second is a holiday.
  const THighLowSeries highLow = {{1300, 1200}, {0, 0}, {12000, 40}};
  EXPECT_EQ(ComposeReadout(0, true, market, company).High, std::nullopt);
  const TReadout bar = ComposeReadout(0, true, market, company, &highLow);
  EXPECT_EQ(bar.High, "1.300");
  EXPECT_EQ(bar.Low, "1.200");
  EXPECT_EQ(bar.Close, "1.250");
  for (const int32_t day : {1, 2}) {
    const TReadout none = ComposeReadout(day, true, market, company, &highLow);
    EXPECT_EQ(none.High, "") << day;
    EXPECT_EQ(none.Low, "") << day;
  }
  // Past the company's days the texts stay as they were.
  EXPECT_EQ(ComposeReadout(3, true, market, company, &highLow).High, std::nullopt);
}

TEST_F(ComposeReadoutTest, TheChangeIsFromTheLastEarlierClose) {
  // Day 2 closes at 12500; day 1 had no line, so day 0's 1250 counts.
  EXPECT_EQ(ComposeReadout(2, true, market, company).Change, "+ 900.0 %");
  Add(company, 1, 10000, 0, 19970306);
  const TReadout fall = ComposeReadout(3, true, market, company);
  EXPECT_EQ(fall.Change, "- 20.0 %");
  EXPECT_EQ(fall.Volume, "");  // no volume that day
  // A day without a close shows no change at all.
  EXPECT_EQ(ComposeReadout(1, true, market, company).Change, "");
}

// The previous close is looked for over the ten weekdays before the day:
// after nine weekdays without a line the change is shown, after ten not.
TEST(ReadoutText, TheChangeLooksBackTenWeekdaysAndNoFurther) {
  const std::pair<int, std::string> cases[] = {{9, "+ 10.0 %"}, {10, ""}};
  for (const auto& [silentDays, change] : cases) {
    SCOPED_TRACE(silentDays);
    TCollection<TDayPoint> market{200, 20}, company{200, 20};
    company.Insert(std::make_shared<TDayPoint>(1000, 1000, 100, 19970303));
    for (int day = 0; day < silentDays; ++day)
      company.Insert(std::make_shared<TDayPoint>(0, 0, 0, 19970304 + day));
    company.Insert(std::make_shared<TDayPoint>(1100, 1100, 100, 19970401));
    EXPECT_EQ(ComposeReadout(silentDays + 1, false, market, company).Change, change);
  }
}

TEST(ReadoutText, ChangeAndVolumeTexts) {
  EXPECT_EQ(ChangeText(1024, 1000), "+ 2.4 %");
  EXPECT_EQ(ChangeText(1000, 1000), "+ 0.0 %");
  EXPECT_EQ(ChangeText(999, 1000), "- 0.1 %");
  EXPECT_EQ(ChangeText(0, 1000), "");
  EXPECT_EQ(ChangeText(1000, 0), "");
  EXPECT_EQ(VolumeText(4567), "4567");
  EXPECT_EQ(VolumeText(12.5L), "12");  // halves to even
  EXPECT_EQ(VolumeText(0), "");
}

TEST_F(ComposeReadoutTest, NoMarketVolumeShowsNoDatAndADayWithoutTheCompanysLineShowsBlanks) {
  const TReadout r = ComposeReadout(1, true, market, company);
  EXPECT_EQ(r.Market, "NoDat");
  EXPECT_EQ(r.ReadoutNumber, 122);  // still composed
  // No price of zero: the fields are emptied, not left with another day's.
  EXPECT_EQ(r.Open, "");
  EXPECT_EQ(r.Close, "");
  EXPECT_EQ(r.Change, "");
  EXPECT_EQ(r.Volume, "");
  EXPECT_EQ(r.Day, "Tuesday");
  // A line with an opening price of 0 is a line: its 0.000 is shown.
  Add(company, 0, 1300, 5, 19970306);
  EXPECT_EQ(ComposeReadout(3, true, market, company).Open, "0.000");
}

TEST_F(ComposeReadoutTest, ADayOnlyTheMarketHasLeavesTheCompanyTexts) {
  const TReadout r = ComposeReadout(3, true, market, company);
  EXPECT_EQ(r.Market, "+ 1.0 %");
  EXPECT_FALSE(r.Open || r.Close || r.Change || r.Volume);
  EXPECT_EQ(r.ReadoutDate, 19970306);
  EXPECT_EQ(r.Day, "Thursday");
  EXPECT_EQ(r.Date, "6 / 3 / 97");
}

TEST_F(ComposeReadoutTest, WithTheMarketNotShownOnlyTheCompanyTextsChange) {
  const TReadout r = ComposeReadout(2, false, market, company);
  EXPECT_FALSE(r.Market || r.ReadoutNumber);
  EXPECT_EQ(r.Open, "0.050");
  EXPECT_EQ(r.Close, "12.500");
  EXPECT_EQ(r.Day, "Wednsday");
  // The market alone is not enough for a date then.
  const TReadout marketOnly = ComposeReadout(3, false, market, company);
  EXPECT_EQ(marketOnly.ReadoutDate, 0);
  EXPECT_FALSE(marketOnly.Day || marketOnly.Date || marketOnly.Open);
}

TEST_F(ComposeReadoutTest, DaysOutsideBothSeriesChangeNothing) {
  for (int32_t day : {4, 100, -1, -2}) {
    SCOPED_TRACE(day);
    const TReadout r = ComposeReadout(day, true, market, company);
    EXPECT_FALSE(r.Market || r.Open || r.Close || r.Day || r.Date || r.ReadoutNumber);
    EXPECT_EQ(r.ReadoutDate, 0);
  }
}

TEST(ReadoutText, AnInvalidDateGivesAnEmptyWeekdayButItsNumbers) {
  TCollection<TDayPoint> company{200, 20}, market{200, 20};
  company.Insert(std::make_shared<TDayPoint>(1, 2, 3, 19970230));
  const TReadout r = ComposeReadout(0, true, market, company);
  EXPECT_EQ(r.Day, "");
  EXPECT_EQ(r.Date, "30 / 2 / 97");
}

// A font twice as wide as the recording canvas's.
class TWideCanvas : public TRecordingCanvas {
 public:
  int16_t TextWidth(std::string_view text) override {
    return static_cast<int16_t>(14 * text.size());
  }
};

TEST(ReadoutText, FirstRowLabelsInThreeColours) {
  TRecordingCanvas canvas;
  PaintReadoutLabels(canvas, "BHP");
  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{
                              "color 128,0,0", "text 230,0 Close:", "text 100,0 BHP",
                              "color 128,128,128", "text 410,0 Volume (100s):", "text 330,0 %",
                              "color 0,0,0", "text 150,0 Open:", "text 545,0 Market:"}));
}

TEST(ReadoutText, HighAndLowArePaintedWhereTheLayoutHasThem) {
  std::array<int, kReadoutFields> needs = {58, 40, 55, 55, 55, 55, 50, 95, 50};
  TRecordingCanvas canvas;
  PaintReadoutLabels(canvas, "BHP", LayOutReadout(needs, 4, 1280));
  const std::vector<std::string> tail(canvas.Calls.end() - 2, canvas.Calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"text 230,0 High:", "text 289,0 Low:"}));
  // Close is pushed on past them.
  EXPECT_EQ(canvas.Calls[1], "text 348,0 Close:");
}

TEST(ReadoutText, TheWholeCodeStandsBeforeOpen) {
  // (code, the recording canvas's call, the wide canvas's call); "Open:"
  // starts at 150, the weekday's field ends at 70.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Q", "text 100,0 Q", "text 100,0 Q"},
      {"BHP", "text 100,0 BHP", "text 100,0 BHP"},
      {"BHPLTD", "text 100,0 BHPLTD", "within 72,0,74 BHPLTD"},  // 42 fits; 84 is squeezed
      {"ZEZIYDABCD", "text 76,0 ZEZIYDABCD", "within 72,0,74 ZEZIYDABCD"},     // 140 squeezed
      {"ZEZIYDABCDEFG", "text 76,0 ZEZIYDABCD", "within 72,0,74 ZEZIYDABCD"},  // cut to 10
  };
  for (const auto& [code, narrow, wide] : cases) {
    SCOPED_TRACE(code);
    TRecordingCanvas canvas;
    PaintReadoutLabels(canvas, code);
    EXPECT_EQ(canvas.Calls[2], narrow);
    TWideCanvas wideCanvas;
    PaintReadoutLabels(wideCanvas, code);
    EXPECT_EQ(wideCanvas.Calls[2], wide);
  }
}

}  // namespace
