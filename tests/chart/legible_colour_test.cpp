#include "chart/legible_colour.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kWhite{255, 255, 255};
constexpr TColor kDarkGround{35, 38, 41};  // a dark scheme's window colour

TEST(LegibleOn, KeepsWhatStandsOutAndLightensOrDarkensOnlyWhatDoesNot) {
  const struct {
    TColor colour, ground;
    bool kept;
  } cases[] = {
      // The documented colours on the documented white ground stay as they are.
      {{128, 0, 0}, kWhite, true},
      {{0, 0, 0}, kWhite, true},
      {{128, 0, 128}, kWhite, true},
      {{70, 70, 70}, kWhite, true},
      {{128, 128, 128}, kWhite, true},
      // On a dark ground black, dark red and purple must change; grey stands out.
      {{0, 0, 0}, kDarkGround, false},
      {{128, 0, 0}, kDarkGround, false},
      {{128, 0, 128}, kDarkGround, false},
      {{128, 128, 128}, kDarkGround, true},
      // Pale grey on white darkens.
      {{230, 230, 230}, kWhite, false},
  };
  for (const auto& c : cases) {
    const TColor got = LegibleOn(c.colour, c.ground);
    SCOPED_TRACE(testing::Message()
                 << int(c.colour.Red) << "," << int(c.colour.Green) << "," << int(c.colour.Blue));
    EXPECT_EQ(got == c.colour, c.kept);
    EXPECT_GE(Contrast(got, c.ground), kLegibleContrast);
    // The hue is kept: the red of dark red stays its strongest channel.
    EXPECT_TRUE(c.colour.Red <= c.colour.Green || got.Red > got.Green);
  }
}

TEST(LegibleOn, ContrastRunsFromOneToTwentyOne) {
  EXPECT_NEAR(Contrast(kWhite, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(Contrast(kDarkGround, kDarkGround), 1.0, 1e-9);
  EXPECT_TRUE(IsDark(kDarkGround));
  EXPECT_FALSE(IsDark(kWhite));
}

}  // namespace
