#include "chart/readout_layout.h"

#include <gtest/gtest.h>

namespace {

// What the fields need at the documented 12-pixel font: the label or the
// widest value ("Wednsday", a code of ten, "1234.567", "- 12.5 %",
// "Volume (100s):", "Market:").
constexpr std::array<int, kReadoutFields> kDocumentedNeeds = {58, 40, 55, 55, 50, 95, 50};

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
  EXPECT_EQ(layout.Fields[2].Width, 230 - 150 - 4);
  EXPECT_EQ(layout.Fields[6].Width, 633 - 545);
}

TEST(LayOutReadout, AWideFieldPushesTheOthersAndANarrowWindowTakesASecondBand) {
  // Prices of five digits and more at a larger font: Open and Close need 110.
  std::array<int, kReadoutFields> wide = {80, 60, 110, 110, 70, 130, 70};
  const TReadoutLayout roomy = LayOutReadout(wide, 6, 1280);
  EXPECT_EQ(Xs(roomy), (std::array<int, kReadoutFields>{0, 100, 166, 282, 398, 474, 610}));
  EXPECT_EQ(roomy.Bands, 1);
  EXPECT_EQ(roomy.Width, 680);
  for (const TReadoutField& field : roomy.Fields) EXPECT_GE(field.Width, 60);

  // Below the strip's width every field is kept, the last ones in the band below.
  const TReadoutLayout narrow = LayOutReadout(kDocumentedNeeds, 4, 500);
  EXPECT_EQ(narrow.Bands, 2);
  EXPECT_LE(narrow.Width, 500);
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    const TReadoutField& field = narrow.Fields[i];
    EXPECT_LE(field.X + kDocumentedNeeds[i], narrow.Width) << i;
    EXPECT_GE(field.Width, kDocumentedNeeds[i]) << i;
  }
  EXPECT_EQ(narrow.Fields[6].Band, 1) << "Market is kept";
  EXPECT_EQ(narrow.Fields[0].Band, 0);
}

}  // namespace
