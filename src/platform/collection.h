// An ordered, growable collection with a capacity (Limit) and a growth step
// (Delta), as stored in the program's object streams. When full it grows by
// Delta, never beyond kMaxCollectionSize items; Insert fails beyond that (or
// when Delta is 0 and it is full). Items are shared pointers: a point may sit
// in two collections at once (the market series and the averages cache), and
// emptying a collection releases nothing that another still holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kMaxCollectionSize = 16380;

template <class T>
class TCollection {
 public:
  using Ptr = std::shared_ptr<T>;

  TCollection(int16_t limit, int16_t delta) : limit_(ClampLimit(limit)), delta_(delta) {
    items_.reserve(static_cast<std::size_t>(limit_));
  }

  int Count() const { return static_cast<int>(items_.size()); }
  int16_t Limit() const { return limit_; }
  int16_t Delta() const { return delta_; }

  // Sets the capacity as a stream read does: Limit raised to Count, at most
  // the maximum size.
  void SetLimit(int limit) {
    limit_ = ClampLimit(std::max(limit, Count()));
    items_.reserve(static_cast<std::size_t>(limit_));
  }

  // Appends at the end; false (nothing added) when the collection cannot grow.
  bool Insert(Ptr item) {
    if (Count() >= limit_) {
      if (delta_ <= 0 || limit_ >= kMaxCollectionSize) return false;
      limit_ = ClampLimit(limit_ + delta_);
    }
    items_.push_back(std::move(item));
    return true;
  }

  T& At(int index) { return *items_[static_cast<std::size_t>(index)]; }
  const T& At(int index) const { return *items_[static_cast<std::size_t>(index)]; }
  const Ptr& PtrAt(int index) const { return items_[static_cast<std::size_t>(index)]; }

  // Empties the collection (its capacity stays).
  void RemoveAll() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  static int16_t ClampLimit(int limit) {
    return static_cast<int16_t>(std::clamp(limit, 0, kMaxCollectionSize));
  }

  int16_t limit_;
  int16_t delta_;
  std::vector<Ptr> items_;
};
