// One day of one series: four reals, R4 the date. Stream type 150.
// What R1..R3 mean depends on the series that holds the point.
#pragma once

#include <memory>

#include "store/real48.h"

class TInStream;
class TOutStream;

class TDayPoint {
 public:
  static constexpr uint16_t kStreamType = 150;

  TDayPoint() = default;
  TDayPoint(long double r1, long double r2, long double r3, long double r4) { Init(r1, r2, r3, r4); }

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
