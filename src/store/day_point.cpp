#include "store/day_point.h"

#include <algorithm>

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

std::unique_ptr<TCollection<TDayPoint>> GetDayPointCollection(TInStream& stream) {
  uint16_t type = 0;
  if (!stream.ReadU16(type)) return nullptr;
  if (type != kCollectionStreamType) {
    // A registered type that is not a collection (a lone point, or the
    // number 0 of a missing object) is as unusable here as an unknown one.
    const bool registered = type == TDayPoint::kStreamType;
    stream.SetStatus(registered || type == 0 ? kStreamError : kStreamGetError);
    return nullptr;
  }
  int16_t count = 0;
  int16_t limit = 0;
  int16_t delta = 0;
  if (!stream.ReadI16(count) || !stream.ReadI16(limit) || !stream.ReadI16(delta)) return nullptr;
  if (count < 0 || count > kMaxCollectionSize) {
    stream.SetStatus(kStreamError);
    return nullptr;
  }

  // A stored growth step of 0 or less would refuse every new point.
  constexpr int16_t kDefaultDelta = 20;
  auto collection =
      std::make_unique<TCollection<TDayPoint>>(limit, delta > 0 ? delta : kDefaultDelta);
  collection->SetLimit(std::max<int>(limit, count));
  for (int i = 0; i < count; ++i) {
    uint16_t itemType = 0;
    if (!stream.ReadU16(itemType)) break;
    // The number 0 alone is an absent object: it holds no point, and the
    // points after it are still read.
    if (itemType == 0) continue;
    if (itemType != TDayPoint::kStreamType) {
      stream.SetStatus(itemType == kCollectionStreamType ? kStreamError : kStreamGetError);
      break;
    }
    TDayPoint point = TDayPoint::Load(stream);
    if (stream.Status() != kStreamOk) break;  // cut inside the point: it is dropped
    collection->Insert(std::make_shared<TDayPoint>(point));
  }
  return collection;
}

void PutDayPointCollection(TOutStream& stream, const TCollection<TDayPoint>& collection) {
  stream.WriteU16(kCollectionStreamType);
  stream.WriteI16(static_cast<int16_t>(collection.Count()));
  stream.WriteI16(collection.Limit());
  stream.WriteI16(collection.Delta());
  for (const auto& point : collection) {
    if (!point) {
      stream.WriteU16(0);  // an absent object
      continue;
    }
    stream.WriteU16(TDayPoint::kStreamType);
    point->Store(stream);
  }
}
