/*
 * Checks that a value range and a minimum step become round tick marks with matching labels.
 * ChooseTicks picks the step, count and decimals, and TickText formats each value with that one
 * decimal count. Fixed cases pin exact results, a sweep over many spans checks general rules, and
 * the last test covers input that gives no ticks.
 */
#include "chart/ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const TTicks& ticks) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < ticks.Count; ++i)
    texts.push_back(TickText(ticks.Value(i), ticks.Decimals));
  return texts;
}

TEST(Ticks, RoundStepsWithOneNumberOfDecimalsAcrossTheScale) {
  struct Case {
    const char* name;
    long double low, high, minStep, step;
    std::vector<std::string> texts;
  };
  // The step is the smallest of 1, 2, 2.5 or 5 times a power of ten that is not below minStep:
  // 0.03 passes over 0.025 and takes 0.05. Ticks are its multiples within the range, ends
  // included, so 0.95 to 1.05 gives three.
  const Case cases[] = {
      {"across a power of ten", 0.95L, 1.05L, 0.03L, 0.05L, {"0.95", "1.00", "1.05"}},
      {"whole dollars", 8, 120, 17, 20, {"20", "40", "60", "80", "100", "120"}},
      {"2.5 needs a decimal more than its power",
       0.9L,
       1.6L,
       0.21L,
       0.25L,
       {"1.00", "1.25", "1.50"}},
      {"2.5 at a power of one", 0.1L, 6, 2.1L, 2.5L, {"2.5", "5.0"}},
      {"25 at a power of ten", 30, 110, 21, 25, {"50", "75", "100"}},
      {"a minimum step that is a power of ten", 0.25L, 0.55L, 0.1L, 0.1L, {"0.3", "0.4", "0.5"}},
      {"just over a step: the next", 0, 3, 1.0001L, 2, {"0", "2"}},
      {"5 goes up to the next power", 10, 50, 6, 10, {"10", "20", "30", "40", "50"}},
      {"prices under a cent",
       0.0028L,
       0.0051L,
       0.0004L,
       0.0005L,
       {"0.0030", "0.0035", "0.0040", "0.0045", "0.0050"}},
      {"over 10,000", 85000, 123456, 7000, 10000, {"90000", "100000", "110000", "120000"}},
      {"index values", 1987.3L, 2061.8L, 19, 20, {"2000", "2020", "2040", "2060"}},
      {"a flat series on a round value", 1.5L, 1.5L, 0.028L, 0.05L, {"1.50"}},
      {"a flat series between round values", 1.234L, 1.234L, 0.028L, 0.05L, {}},
      {"a range that holds no tick", 1.01L, 1.04L, 0.028L, 0.05L, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTicks ticks = ChooseTicks(c.low, c.high, c.minStep);
    EXPECT_DOUBLE_EQ(static_cast<double>(ticks.Step), static_cast<double>(c.step));
    EXPECT_EQ(Texts(ticks), c.texts);
  }
}

TEST(Ticks, LabelsNeverRepeatAndKeepTheirDecimals) {
  // Every span from a thousandth of a cent to a million, at many offsets:
  // the labels of a scale are distinct, equally long after the point, and
  // lie inside the range.
  for (long double span = 1e-5L; span < 1e6L; span *= 1.37L) {
    for (long double low : {0.0L, 0.0031L, 1.0L, 7.77L, 2013.46L, 98765.4L}) {
      const TTicks ticks = ChooseTicks(low, low + span, span / 6);
      // Rounding up less than doubles the minimum, so the step lies between span / 6 and span / 3,
      // which leaves 3 to 7 ticks. ASSERT stops here because Value(0) below needs a tick.
      ASSERT_GE(ticks.Count, 3) << "span " << static_cast<double>(span);
      ASSERT_LE(ticks.Count, 7);
      std::vector<std::string> texts = Texts(ticks);
      const auto decimals = [](const std::string& t) {
        const auto point = t.find('.');
        return point == std::string::npos ? 0 : t.size() - point - 1;
      };
      for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_NE(texts[i], texts[i - 1]);
        EXPECT_EQ(decimals(texts[i]), decimals(texts[0]));
      }
      // The slack, a billionth of the span, allows for rounding when a tick falls on an end.
      EXPECT_GE(ticks.Value(0), low - span * 1e-9L);
      EXPECT_LE(ticks.Value(ticks.Count - 1), low + span * (1 + 1e-9L));
    }
  }
}

TEST(Ticks, NoTicksForWhatIsNoScale) {
  // A reversed range gives no ticks, while a flat one may still hold one, as 1.50 does above.
  EXPECT_EQ(ChooseTicks(2, 1, 0.1L).Count, 0);
  EXPECT_EQ(ChooseTicks(1, 2, 0).Count, 0);
  EXPECT_EQ(ChooseTicks(1, 2, -1).Count, 0);
  EXPECT_EQ(ChooseTicks(0, 1e300L, 1e-300L).Count, 0);  // too many to draw
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(TickText(-0.0001L, 2), "0.00");
  EXPECT_EQ(TickText(-1.5L, 1), "-1.5");
}

}  // namespace
