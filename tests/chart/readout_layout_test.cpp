#include "chart/readout_layout.h"

#include <gtest/gtest.h>

namespace {

// What the fields need at the documented 12-pixel font: the label or the
// widest value ("Wednsday", a code of ten, "1234.567", "- 12.5 %",
// "Volume (100s):", "Market:"); High and Low are not shown.
constexpr std::array<int, kReadoutFields> kDocumentedNeeds = {58, 40, 55, 0, 0, 55, 50, 95, 50};

std::array<int, kReadoutFields> Xs(const TReadoutLayout& layout) {
  std::array<int, kReadoutFields> xs{};
  for (std::size_t i = 0; i < kReadoutFields; ++i) xs[i] = layout.Fields[i].X;
  return xs;
}

TEST(LayOutReadout, AtTheDocumentedSizesTheFieldsStandWhereTheyAlwaysHave) {
  const TReadoutLayout layout = LayOutReadout(kDocumentedNeeds, 4, 1280);
  EXPECT_EQ(Xs(layout), kReadoutFieldX);
  EXPECT_EQ(layout.Width, kReadoutDocumentedWidth);
  EXPECT_EQ(layout.Bands, 1);
  // Each is as wide as the room to the next: Open holds up to Close.
  EXPECT_EQ(layout.Fields[kOpenField].Width, 230 - 150 - 4);
  EXPECT_EQ(layout.Fields[kMarketField].Width, 633 - 545);
  EXPECT_EQ(layout.Fields[kHighField].Width, 0);
  EXPECT_EQ(layout.Fields[kLowField].Width, 0);
}

TEST(LayOutReadout, AWideFieldPushesTheOthersAndANarrowWindowTakesASecondBand) {
  // Prices of five digits and more at a larger font: Open and Close need 110.
  std::array<int, kReadoutFields> wide = {80, 60, 110, 0, 0, 110, 70, 130, 70};
  const TReadoutLayout roomy = LayOutReadout(wide, 6, 1280);
  EXPECT_EQ(Xs(roomy),
            (std::array<int, kReadoutFields>{0, 100, 166, 282, 282, 282, 398, 474, 610}));
  EXPECT_EQ(roomy.Bands, 1);
  EXPECT_EQ(roomy.Width, 680);
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    if (wide[i] > 0) {
      EXPECT_GE(roomy.Fields[i].Width, 60) << i;
    }
  }

  // Below the strip's width every field is kept, the last ones in the band below.
  const TReadoutLayout narrow = LayOutReadout(kDocumentedNeeds, 4, 500);
  EXPECT_EQ(narrow.Bands, 2);
  EXPECT_LE(narrow.Width, 500);
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    const TReadoutField& field = narrow.Fields[i];
    EXPECT_LE(field.X + kDocumentedNeeds[i], narrow.Width) << i;
    EXPECT_GE(field.Width, kDocumentedNeeds[i]) << i;
  }
  EXPECT_EQ(narrow.Fields[kMarketField].Band, 1) << "Market is kept";
  EXPECT_EQ(narrow.Fields[0].Band, 0);
}

TEST(LayOutReadout, HighAndLowFollowOpenAndPushTheRestOn) {
  std::array<int, kReadoutFields> needs = kDocumentedNeeds;
  needs[kHighField] = needs[kLowField] = 55;
  const TReadoutLayout layout = LayOutReadout(needs, 4, 1280);
  EXPECT_EQ(Xs(layout),
            (std::array<int, kReadoutFields>{0, 100, 150, 230, 289, 348, 407, 461, 560}));
  // Open keeps its documented room.
  EXPECT_EQ(layout.Fields[kOpenField].Width, 230 - 150 - 4);
  EXPECT_EQ(layout.Bands, 1);
  // In a narrow window they are kept too, the last fields in a second band.
  const TReadoutLayout narrow = LayOutReadout(needs, 4, 500);
  EXPECT_EQ(narrow.Bands, 2);
  for (std::size_t i = 0; i < kReadoutFields; ++i)
    EXPECT_LE(narrow.Fields[i].X + needs[i], narrow.Width) << i;
}

}  // namespace
