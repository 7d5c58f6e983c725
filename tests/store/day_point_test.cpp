/*
 * Checks a day point by itself, without the type number it carries inside a collection: four reals
 * of six bytes, stored and loaded in the order R1 to R4.
 */
#include "store/day_point.h"

#include <gtest/gtest.h>

#include "platform/object_stream.h"

namespace {
TEST(DayPointTest, StoresFourRealsInOrderAndLoadsThemBack) {
  TDayPoint point;
  point.Init(1250, 1285, 4567, 19970102);
  TOutStream out;
  out.CreateInMemory();
  point.Store(out);

  // 1250 is spelled out in bytes, so the first real is checked without help from Real48, which
  // builds the other three.
  std::vector<uint8_t> expected = {0x8B, 0x00, 0x00, 0x00, 0x40, 0x1C};
  for (long double v : {1285.0L, 4567.0L, 19970102.0L}) {
    const auto b = Real48(v).Bytes();
    expected.insert(expected.end(), b.begin(), b.end());
  }
  ASSERT_EQ(out.Bytes(), expected);

  TInStream in(out.Bytes());
  const TDayPoint back = TDayPoint::Load(in);
  EXPECT_EQ(in.Status(), kStreamOk);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.R1.Value(), 1250);
  EXPECT_EQ(back.R2.Value(), 1285);
  EXPECT_EQ(back.R3.Value(), 4567);
  EXPECT_EQ(back.R4.Value(), 19970102);
}

TEST(DayPointTest, ShortStreamFailsAndReadsNothingBeyondIt) {
  TOutStream out;
  out.CreateInMemory();
  TDayPoint(1, 2, 3, 19970102).Store(out);
  std::vector<uint8_t> bytes = out.Bytes();
  bytes.pop_back();  // one byte short of a point
  TInStream in(bytes);
  const TDayPoint back = TDayPoint::Load(in);
  EXPECT_EQ(in.Status(), kStreamReadError);
  EXPECT_EQ(back.R3.Value(), 3);  // the complete reals before the cut
  // The 23 bytes hold three whole reals and five bytes of the fourth, which therefore reads as 0.
  EXPECT_EQ(back.R4.Value(), 0);
}
}  // namespace
