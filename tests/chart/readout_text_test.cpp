#include "chart/readout_text.h"

#include "support/recording_canvas.h"

#include <gtest/gtest.h>

#include <memory>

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

  const std::pair<int32_t, const char*> dates[] = {
      {19970305, "5 / 3 / 97"},
      {20010102, "2 / 1 / 1"},
      {19991231, "31 / 12 / 99"},
      {20000110, "10 / 1 / 0"},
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
}

TEST_F(ComposeReadoutTest, NoMarketVolumeShowsNoDatAndAnEmptyCompanyDayShowsZeros) {
  const TReadout r = ComposeReadout(1, true, market, company);
  EXPECT_EQ(r.Market, "NoDat");
  EXPECT_EQ(r.ReadoutNumber, 122);  // still composed
  EXPECT_EQ(r.Open, "0.000");
  EXPECT_EQ(r.Close, "0.000");
  EXPECT_EQ(r.Day, "Tuesday");
}

TEST_F(ComposeReadoutTest, ADayOnlyTheMarketHasLeavesTheCompanyTexts) {
  const TReadout r = ComposeReadout(3, true, market, company);
  EXPECT_EQ(r.Market, "+ 1.0 %");
  EXPECT_FALSE(r.Open || r.Close);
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

TEST(ReadoutText, FirstRowLabelsInThreeColours) {
  TRecordingCanvas canvas;
  PaintReadoutLabels(canvas, "BHPLTD");
  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{
                              "color 128,0,0", "text 230,0 Close:", "text 100,0 BHP",
                              "color 128,128,128", "text 410,0 Volume (100s):", "text 330,0 %",
                              "color 0,0,0", "text 150,0 Open:", "text 545,0 Market:"}));
  TRecordingCanvas shortCode;
  PaintReadoutLabels(shortCode, "Q");
  EXPECT_EQ(shortCode.Calls[2], "text 100,0 Q");
}

}  // namespace
