#include "store/day_point.h"

#include "platform/object_stream.h"

namespace {
void StoreReal(TOutStream& stream, const Real48& real) {
  const auto bytes = real.Bytes();
  stream.WriteBytes(bytes.data(), bytes.size());
}

Real48 LoadReal(TInStream& stream) {
  std::array<uint8_t, 6> bytes{};
  stream.ReadBytes(bytes.data(), bytes.size());  // a short read leaves zeros
  return Real48::FromBytes(bytes);
}
}  // namespace

void TDayPoint::Store(TOutStream& stream) const {
  StoreReal(stream, R1);
  StoreReal(stream, R2);
  StoreReal(stream, R3);
  StoreReal(stream, R4);
}

TDayPoint TDayPoint::Load(TInStream& stream) {
  TDayPoint point;
  point.R1 = LoadReal(stream);
  point.R2 = LoadReal(stream);
  point.R3 = LoadReal(stream);
  point.R4 = LoadReal(stream);
  return point;
}
