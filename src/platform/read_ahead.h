// Files read ahead of a long loop on the user-interface thread (the company
// load, the market update) on worker threads: how many, how long the loop
// waits for one, and the read-ahead itself.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/thread_start.h"

// One less than the processors the process may run on, at most 8; with
// fewer than 3 processors none, and every file is read in place. Under an
// address-space limit (ulimit -v) only as many as it leaves room for.
unsigned ReadAheadWorkers();
// The workers that an address-space limit of limit bytes leaves room for,
// of those wanted, when mapped bytes are in use and each worker's stack
// reserves stack bytes: every worker costs its stack and its reading, and
// the loop's own thread keeps room for its work. Fewer than two are none.
unsigned WorkersWithinAddressLimit(unsigned wanted, uint64_t limit, uint64_t mapped,
                                   uint64_t stack);
// Sets that number, for tests and benchmarks; a negative one restores the
// default.
void SetReadAheadWorkers(int workers);

// The longest the loop's thread waits for a worker's file before it reads
// the file itself (100 ms unless set): a normal day takes a worker well
// under a millisecond, and the wait holds off Stop and Cancel.
std::chrono::microseconds ReadAheadWait();
// Sets it, for tests; a negative wait restores the default.
void SetReadAheadWait(std::chrono::microseconds wait);

// Files read ahead of a loop on worker threads, in the loop's order: the
// loop still takes every turn itself on its own thread, and only the reads
// move off it. One slot per key (increasing); a worker claims the next slot
// within a window of the one the loop takes next, reads its item with the
// given read function and hands it over. The loop's Take waits for a slot
// at most ReadAheadWait, then tells its worker to give up (the loop reads
// that one itself); keys it passes over are dropped. The read function runs
// on a worker: it must touch no trace sink, no window and not the current
// directory. Each worker has a TState of its own for its reads (an open
// file's buffer, kept from one read to the next).
template <class TItem, class TState>
class TReadAhead {
 public:
  // Fills item for key; may end early once giveUp is set.
  using TRead =
      std::function<void(int32_t key, const std::atomic<bool>& giveUp, TState& state, TItem& item)>;
  // Takes an item that was read and will not be taken (to reuse its memory).
  using TDrop = std::function<void(TItem&& item)>;

  // Without a window (kWhole), the workers read on as fast as they can:
  // for small items, which the loop takes faster than they are read.
  static constexpr bool kWindowed = true, kWhole = false;

  TReadAhead(const std::vector<int32_t>& keys, unsigned workers, bool windowed, TRead read,
             TDrop drop = {})
      : read_(std::move(read)),
        drop_(std::move(drop)),
        slots_(keys.size()),
        // Enough items in hand that no worker waits for the loop, few
        // enough that they cost little memory.
        windowed_(windowed),
        window_(windowed ? 2 * static_cast<std::size_t>(workers) + 2 : keys.size()) {
    for (std::size_t i = 0; i < keys.size(); ++i) slots_[i].Key = keys[i];
    // Fewer workers, or none, when threads cannot start: the items no
    // worker reads in time are read in place.
    workers_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
      std::thread worker;
      if (!StartThread(worker, [this] { Work(); })) break;
      workers_.push_back(std::move(worker));
    }
  }
  // Calls off the items not yet read and waits for the workers.
  ~TReadAhead() {
    {
      std::lock_guard lock(mutex_);
      cancelled_.store(true, std::memory_order_relaxed);
      for (TSlot& slot : slots_) slot.GiveUp.store(true, std::memory_order_relaxed);
    }
    claimable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  bool Working() const { return !workers_.empty(); }

  // The item of key into item, waiting until it is read but no longer than
  // ReadAheadWait; false when it was not read in time (or its read failed)
  // or key is not among the keys still ahead.
  bool Take(int32_t key, TItem& item) {
    if (workers_.empty()) return false;
    std::unique_lock lock(mutex_);
    while (nextToTake_ < slots_.size() && slots_[nextToTake_].Key < key) {
      Drop(slots_[nextToTake_]);
      // Without a window the workers claim on their own (and read what was
      // passed, which costs little).
      if (windowed_ && nextToClaim_ <= nextToTake_) nextToClaim_ = nextToTake_ + 1;
      ++nextToTake_;
    }
    TSlot* slot = nullptr;
    if (nextToTake_ < slots_.size() && slots_[nextToTake_].Key == key)
      slot = &slots_[nextToTake_++];
    // The workers are woken when half the window is free again, not at
    // every item: waking them costs more than the loop's own work on one.
    // (When this item is not claimed yet, the whole window is free.)
    if (windowed_ && idleWorkers_ > 0) {
      const std::size_t claimed = nextToClaim_;
      const std::size_t free = nextToTake_ + window_ - std::min(claimed, nextToTake_ + window_);
      if (2 * free >= window_ && claimed < slots_.size()) claimable_.notify_all();
    }
    if (!slot) return false;
    if (!slot->Done) {
      waiting_ = true;
      const bool done = done_.wait_for(lock, ReadAheadWait(), [slot] { return slot->Done; });
      waiting_ = false;
      if (!done) {
        // Not without end: its worker gives it up, the loop reads it itself.
        slot->Dropped = true;
        slot->GiveUp.store(true, std::memory_order_relaxed);
        return false;
      }
    }
    if (!slot->Read) return false;
    item = std::move(slot->Item);
    return true;
  }

 private:
  struct TSlot {
    int32_t Key = 0;
    bool Done = false;     // the worker is done with it
    bool Read = false;     // and read it without failure
    bool Dropped = false;  // the loop has passed it or stopped waiting
    std::atomic<bool> GiveUp{false};
    TItem Item{};
  };

  // Under the lock.
  void Drop(TSlot& slot) {
    slot.Dropped = true;
    if (slot.Done && slot.Read && drop_) drop_(std::move(slot.Item));
  }

  void Work() {
    TState state;
    for (;;) {
      std::size_t claimed = 0;
      if (!windowed_) {
        claimed = nextToClaim_.fetch_add(1, std::memory_order_relaxed);
        if (claimed >= slots_.size() || cancelled_.load(std::memory_order_relaxed)) return;
      } else {
        std::unique_lock lock(mutex_);
        ++idleWorkers_;
        claimable_.wait(lock, [this] {
          return cancelled_ || nextToClaim_ == slots_.size() ||
                 nextToClaim_ < nextToTake_ + window_;
        });
        --idleWorkers_;
        if (cancelled_ || nextToClaim_ == slots_.size()) return;
        claimed = nextToClaim_++;
      }
      TSlot& slot = slots_[claimed];
      TItem item{};
      bool read = true;
      try {
        read_(slot.Key, slot.GiveUp, state, item);
      } catch (const std::exception&) {
        // Out of memory, most likely: the loop reads this one in place.
        read = false;
      }
      bool notify = false;
      {
        std::lock_guard lock(mutex_);
        slot.Done = true;
        slot.Read = read;
        slot.Item = std::move(item);
        if (slot.Dropped) Drop(slot);
        // Waking the loop costs a system call: only when it waits.
        notify = waiting_;
      }
      if (notify) done_.notify_all();
    }
  }

  const TRead read_;
  const TDrop drop_;
  std::mutex mutex_;
  std::condition_variable claimable_;
  std::condition_variable done_;
  std::vector<TSlot> slots_;
  const bool windowed_;
  const std::size_t window_;  // items read at most ahead of the next one taken
  // Under the lock when windowed; claimed without it when not.
  std::atomic<std::size_t> nextToClaim_{0};
  std::size_t nextToTake_ = 0;
  bool waiting_ = false;         // the loop waits
  std::size_t idleWorkers_ = 0;  // workers waiting for a slot to claim
  std::atomic<bool> cancelled_{false};
  std::vector<std::thread> workers_;  // last: they start once the members above exist
};
