// One day of one series: four reals, R4 the date. Stream type 150.
// What R1..R3 mean depends on the series that holds the point.
#pragma once

#include <memory>

#include "platform/collection.h"
#include "platform/object_stream.h"
#include "store/real48.h"

class TDayPoint {
 public:
  static constexpr uint16_t kStreamType = 150;

  TDayPoint() = default;
  TDayPoint(long double r1, long double r2, long double r3, long double r4) {
    Init(r1, r2, r3, r4);
  }

  void Init(long double r1, long double r2, long double r3, long double r4) {
    R1 = r1;
    R2 = r2;
    R3 = r3;
    R4 = r4;
  }

  // Writes R1..R4, 6 bytes each (24 bytes).
  void Store(TOutStream& stream) const;
  // Reads R1..R4; on a short stream the stream's status goes negative.
  static TDayPoint Load(TInStream& stream);

  Real48 R1, R2, R3, R4;
};

using TDayPointPtr = std::shared_ptr<TDayPoint>;

// Gets one object that must be a collection of day points.
// Returns nullptr, with the stream's status negative, when the stream is
// shorter than the collection header, starts with another type number, or
// holds a Count below 0 or above the collection maximum. A stream cut short
// inside its points, or holding an object of another type among them, keeps
// the complete points before the cut and drops the rest (status negative),
// so that what is written back is a valid stream again. An absent object
// (type number 0 alone) among the points is passed over. The collection's
// capacity is Limit, raised to Count, at most the maximum; its Delta is the
// stored one, or the default step 20 when that is 0 or less.
std::unique_ptr<TCollection<TDayPoint>> GetDayPointCollection(TInStream& stream);

// Puts the collection as one object: 50, Count, Limit, Delta, then each point
// as 150 and its 24 bytes (an empty pointer as the number 0 alone).
void PutDayPointCollection(TOutStream& stream, const TCollection<TDayPoint>& collection);
