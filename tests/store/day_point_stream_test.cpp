/*
 * Pins the stored bytes of a collection of day points and what reading makes of damaged ones.
 * Small helpers build the expected bytes from a header and points, so the writer is compared with
 * bytes it did not produce. Collections go out through TOutStream and come back through TInStream,
 * in memory or by way of a file, and several tests write the result once more to show that nothing
 * changed on the way. The stream's status carries the errors, while the returned pointer tells
 * whether a collection could be made at all.
 */
#include "store/day_point.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {
using TSeries = TCollection<TDayPoint>;
using TBytes = std::vector<uint8_t>;

// Both R1 and R2 get r1. A failed ASSERT leaves only this helper: the test is marked as failed,
// but its caller runs on.
void AddPoint(TSeries& series, long double r1, long double r3, int32_t date) {
  ASSERT_TRUE(series.Insert(std::make_shared<TDayPoint>(r1, r1, r3, date)));
}

// The status is checked with EXPECT because GoogleTest's fatal assertions cannot be used in a
// function that returns a value.
TBytes Put(const TSeries& series) {
  TOutStream out;
  out.CreateInMemory();
  PutDayPointCollection(out, series);
  EXPECT_EQ(out.Status(), kStreamOk);
  return out.Bytes();
}

// Low byte first: 200 is 0x00C8 and becomes C8 00.
TBytes U16(uint16_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

// Eight bytes, two for each number. The cast to uint16_t lets a test store a negative count: -1
// becomes FF FF. Collections are written under type 50; another value makes a header that reading
// must refuse.
TBytes Header(int16_t count, int16_t limit, int16_t delta, uint16_t type = 50) {
  TBytes b = U16(type);
  for (int16_t v : {count, limit, delta}) {
    TBytes n = U16(static_cast<uint16_t>(v));
    b.insert(b.end(), n.begin(), n.end());
  }
  return b;
}

// 26 bytes: the type number 150 in two, then four reals of six bytes each. r1 comes twice, as in
// AddPoint, and the date is stored as a real like the others.
TBytes PointBytes(long double r1, long double r3, int32_t date) {
  TBytes b = U16(150);
  for (long double v : {r1, r1, r3, static_cast<long double>(date)}) {
    const auto r = Real48(v).Bytes();
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

TBytes Concat(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(DayPointStreamTest, EmptyCacheIsEightBytesOnDisk) {
  TTempDir dir;
  const std::string path = dir.File("Averages.QV");
  TOutStream out;
  ASSERT_EQ(out.Create(path), kStreamOk);
  PutDayPointCollection(out, TSeries(200, 20));
  ASSERT_EQ(out.Close(), kStreamOk);
  // Type 50 is 32 00, count 0 is 00 00, limit 200 is C8 00 and delta 20 is 14 00. The length 8
  // must be given, since the text would otherwise end at its first zero byte.
  EXPECT_EQ(dir.Read("Averages.QV"), std::string("\x32\x00\x00\x00\xC8\x00\x14\x00", 8));

  TInStream in = TInStream::FromFile(path);
  auto back = GetDayPointCollection(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(in.Status(), kStreamOk);
  EXPECT_EQ(back->Count(), 0);
  EXPECT_EQ(back->Limit(), 200);
  EXPECT_EQ(back->Delta(), 20);
}

TEST(DayPointStreamTest, TwoPointsByteExactAndBack) {
  TSeries series(200, 20);
  AddPoint(series, 0.75L, 123456, 19970102);
  AddPoint(series, -1.5L, 98765.25L, 19970103);
  const TBytes bytes = Put(series);
  EXPECT_EQ(bytes, Concat({Header(2, 200, 20), PointBytes(0.75L, 123456, 19970102),
                           PointBytes(-1.5L, 98765.25L, 19970103)}));
  EXPECT_EQ(bytes.size(), 8u + 2 * 26);

  TInStream in(bytes);
  auto back = GetDayPointCollection(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(in.Status(), kStreamOk);
  ASSERT_EQ(back->Count(), 2);
  EXPECT_EQ(back->At(1).R1.Value(), -1.5L);
  EXPECT_EQ(back->At(1).R3.Value(), 98765.25L);
  EXPECT_EQ(back->At(1).R4.Value(), 19970103);
  // Writing the loaded collection again must give the same 60 bytes, which also covers the fields
  // not compared one by one.
  EXPECT_EQ(Put(*back), bytes);
}

// The 201st insertion finds all 200 places taken and raises the limit by the delta to 220; that
// new limit goes into the header, not the one the collection was made with. The dates are mere
// counters here, so the last point carries 19970000 + 200 = 19970200.
TEST(DayPointStreamTest, GrownCollectionWritesItsGrownLimit) {
  TSeries series(200, 20);
  for (int i = 0; i < 201; ++i) AddPoint(series, i, i + 1, 19970000 + i);
  EXPECT_EQ(series.Limit(), 220);
  const TBytes bytes = Put(series);
  ASSERT_EQ(bytes.size(), 8u + 201 * 26);
  EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + 8), Header(201, 220, 20));
  EXPECT_EQ(TBytes(bytes.end() - 26, bytes.end()), PointBytes(200, 201, 19970200));

  TInStream in(bytes);
  auto back = GetDayPointCollection(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Count(), 201);
  EXPECT_EQ(back->Limit(), 220);
  EXPECT_EQ(back->Delta(), 20);
  EXPECT_EQ(Put(*back), bytes);
}

TEST(DayPointStreamTest, CollectionGrowthStopsAtTheMaximum) {
  // A delta of 0 forbids growth: once the single place is taken, Insert returns false and the
  // count stays 1.
  TSeries fixed(1, 0);
  AddPoint(fixed, 1, 1, 1);
  EXPECT_FALSE(fixed.Insert(std::make_shared<TDayPoint>()));
  EXPECT_EQ(fixed.Count(), 1);

  // A full step from 16370 would give 16390. Growth stops at kMaxCollectionSize instead, and once
  // that many points are in, the next one is refused.
  TSeries big(16370, 20);
  for (int i = 0; i < kMaxCollectionSize; ++i) {
    ASSERT_TRUE(big.Insert(std::make_shared<TDayPoint>())) << i;
  }
  EXPECT_EQ(big.Limit(), kMaxCollectionSize);
  EXPECT_FALSE(big.Insert(std::make_shared<TDayPoint>()));
}

// A stored limit of 1 has no room for two points, so it is raised to the count, 2, while the delta
// stays 5. A limit of 32000 is lowered to the maximum.
TEST(DayPointStreamTest, ReadLimitIsRaisedToCountAndCappedAtTheMaximum) {
  {
    TInStream in(Concat({Header(2, 1, 5), PointBytes(1, 1, 1), PointBytes(2, 2, 2)}));
    auto back = GetDayPointCollection(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Limit(), 2);
    EXPECT_EQ(back->Delta(), 5);
  }
  {
    TInStream in(Header(0, 32000, 20));
    auto back = GetDayPointCollection(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Limit(), kMaxCollectionSize);
  }
}

// A fault in the header gives no collection. A fault among the points ends the reading there,
// keeps the points before it and leaves the reason in the status. An absent object, type 0, is no
// fault among the points: it is passed over, so a count of 3 yields two points and kStreamOk.
TEST(DayPointStreamTest, BadStreamsFailWithoutOverReading) {
  const TBytes p1 = PointBytes(1, 10, 19970102);
  const TBytes p2 = PointBytes(2, 20, 19970103);
  struct Case {
    const char* name;
    TBytes bytes;
    bool collection;  // a collection comes back
    int points;       // the points it keeps
    int16_t status;
  };
  // 0x32 is the low byte of type 50 and 0x96 that of type 150, so a stream ending in one of them
  // is cut inside a type number. An unknown type gives kStreamGetError; a known one in the wrong
  // place gives kStreamError.
  const Case cases[] = {
      {"zero-length", {}, false, 0, kStreamReadError},
      {"shorter than the type", {0x32}, false, 0, kStreamReadError},
      {"shorter than the header",
       {0x32, 0x00, 0x02, 0x00, 0xC8, 0x00, 0x14},
       false,
       0,
       kStreamReadError},
      {"unregistered type", Concat({Header(0, 200, 20, 77)}), false, 0, kStreamGetError},
      {"a point, not a collection", p1, false, 0, kStreamError},
      {"absent object", U16(0), false, 0, kStreamError},
      {"negative count", Concat({Header(-1, 200, 20), p1}), false, 0, kStreamError},
      {"huge count", Header(16381, 200, 20), false, 0, kStreamError},
      {"count beyond the points", Concat({Header(3, 200, 20), p1, p2}), true, 2, kStreamReadError},
      {"cut inside a point", Concat({Header(2, 200, 20), p1, TBytes(p2.begin(), p2.end() - 1)}),
       true, 1, kStreamReadError},
      {"cut inside a type number", Concat({Header(2, 200, 20), p1, {0x96}}), true, 1,
       kStreamReadError},
      {"unregistered type among the points", Concat({Header(3, 200, 20), p1, U16(9), p2}), true, 1,
       kStreamGetError},
      {"a collection among the points", Concat({Header(3, 200, 20), p1, Header(0, 1, 1), p2}), true,
       1, kStreamError},
      {"absent object among the points", Concat({Header(3, 200, 20), p1, U16(0), p2}), true, 2,
       kStreamOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TInStream in(c.bytes);
    auto back = GetDayPointCollection(in);
    EXPECT_EQ(in.Status(), c.status);
    ASSERT_EQ(back != nullptr, c.collection);
    if (!back) continue;
    ASSERT_EQ(back->Count(), c.points);
    // Each case that yields a collection has p1 as its first point, so index 0 exists.
    EXPECT_EQ(back->At(0).R4.Value(), 19970102);
    if (c.points == 2) {
      EXPECT_EQ(back->At(1).R4.Value(), 19970103);
    }

    // What is written back is a valid stream of the kept points.
    const TBytes rewritten = Put(*back);
    TInStream again(rewritten);
    auto reread = GetDayPointCollection(again);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(again.Status(), kStreamOk);
    EXPECT_EQ(reread->Count(), c.points);
    // The rewritten count is that of the kept points, not the one announced: a header of 3 with
    // two points behind it is written back as 2. A larger count would make the second reading run
    // short, a smaller one would leave bytes over.
    EXPECT_EQ(again.Remaining(), 0u);
  }
}

// A failed Create leaves its error in the stream: the write after it does not clear it, Close
// returns it again, and the missing directories are not created.
TEST(DayPointStreamTest, FileFailuresAreInitErrors) {
  TTempDir dir;
  EXPECT_EQ(TInStream::FromFile(dir.File("missing.QV")).Status(), kStreamInitError);
  TOutStream out;
  EXPECT_EQ(out.Create(dir.File("no/such/dir/Averages.QV")), kStreamInitError);
  PutDayPointCollection(out, TSeries(200, 20));
  EXPECT_EQ(out.Close(), kStreamInitError);
  EXPECT_FALSE(dir.Exists("no"));
}
}  // namespace
