/*
 * Checks which prices a logarithmic axis labels and how headroom shifts its ends. Scales are built
 * in thousandths of a dollar while ticks and their range are in dollars, so the factor 1000 links
 * the two.
 */
#include "chart/log_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::vector<TTickMark>& ticks) {
  std::vector<std::string> texts;
  for (const TTickMark& t : ticks) texts.push_back(t.Text);
  return texts;
}

TEST(LogScale, LabelsAtOneTwoFiveThinnedToFitAcrossPowersOfTen) {
  struct Case {
    const char* name;
    long double low, high;  // dollars, the whole height of the scale
    int32_t pixels;
    std::vector<std::string> texts;
  };
  // From 0.04 to 300 is about 3.9 decades. At 600 pixels the step from 1 to 2 takes about 47
  // pixels, enough for the 28 minimum; at 250 it takes only about 19, so just the powers of ten
  // remain.
  const Case cases[] = {
      {"roomy: 1, 2, 5 in each decade",
       0.04L,
       300,
       600,
       {"0.05", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", "100", "200"}},
      {"crowded: the powers of ten alone", 0.04L, 300, 250, {"0.1", "1", "10", "100"}},
      {"very crowded: every second power", 0.5L, 2000000, 100, {"1", "100", "10000", "1000000"}},
      {"narrow: round linear steps",
       10.5L,
       19,
       400,
       {"11", "12", "13", "14", "15", "16", "17", "18", "19"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPriceScale price = LogPriceScale(c.low * 1000, c.high * 1000, c.pixels, 700, 0);
    const std::vector<TTickMark> ticks = LogTicks(price, 1000, c.low, c.high, 28);
    EXPECT_EQ(Texts(ticks), c.texts);
    // Y falls as the price rises, so subtracting the higher tick's Y gives a positive gap.
    for (std::size_t i = 1; i < ticks.size(); ++i)
      EXPECT_GE(price.Y(ticks[i - 1].Value * 1000) - price.Y(ticks[i].Value * 1000), 28);
  }
}

// Zero has no logarithm, and 5 to 2 is reversed.
TEST(LogScale, NoLabelsForARangeThatIsEmptyOrNotAboveZero) {
  const TPriceScale price = LogPriceScale(1000, 10000, 200, 300, 100);
  EXPECT_TRUE(LogTicks(price, 1000, 0, 10, 28).empty());
  EXPECT_TRUE(LogTicks(price, 1000, 5, 2, 28).empty());
  EXPECT_TRUE(LogTicks(price, 1000, 1.1L, 1.9L, 28).empty());  // no round step fits inside
}

TEST(LogScale, HeadroomKeepsThePricesInsideTheVisibleRows) {
  // 1 to 100 dollars on 200 pixels, of which 180 are visible; 3 pixels at
  // the bottom and 16 at the top stay free.
  TPriceScale price = LogPriceScale(1000, 100000, 200, 300, 100);
  // Leaves 180 - 3 - 16 = 161 pixels between the two prices.
  AddLogHeadroom(price, 200, 180, 3, 16);
  EXPECT_EQ(price.Height(1000), 3);
  EXPECT_EQ(price.Height(100000), 180 - 16);
}

}  // namespace
