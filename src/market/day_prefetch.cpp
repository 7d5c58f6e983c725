#include "market/day_prefetch.h"

#include <algorithm>

#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "platform/text_file.h"
#include "store/data_dir.h"

TDayPrefetch::TDayPrefetch(std::string dir, std::string extension,
                           std::shared_ptr<const TDirIndex> index, std::vector<int32_t> dates,
                           unsigned workers)
    : dir_(std::move(dir)), extension_(std::move(extension)), index_(std::move(index)) {
  slots_.resize(dates.size());
  for (std::size_t i = 0; i < dates.size(); ++i) {
    slots_[i].Date = dates[i];
    slots_[i].GiveUp = std::make_unique<std::atomic<bool>>(false);
  }
  // Enough days in hand that no worker waits for the update, few enough
  // that they cost little memory.
  window_ = 2 * static_cast<std::size_t>(workers) + 2;
  try {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer workers, or none: Take then gives nothing and the update reads
    // the days in place.
  }
}

TDayPrefetch::~TDayPrefetch() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    for (TSlot& slot : slots_) slot.GiveUp->store(true, std::memory_order_relaxed);
  }
  claimable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool TDayPrefetch::Serves(const std::string& dir, const std::string& extension) const {
  return !workers_.empty() && dir == dir_ && extension == extension_;
}

std::unique_ptr<TDayRecord> TDayPrefetch::Take(int32_t date) {
  if (workers_.empty()) return nullptr;
  std::unique_lock lock(mutex_);
  while (nextToTake_ < slots_.size() && slots_[nextToTake_].Date < date) {
    TSlot& passed = slots_[nextToTake_];
    passed.Dropped = true;
    KeepSpare(std::move(passed.Record));
    if (nextToClaim_ <= nextToTake_) nextToClaim_ = nextToTake_ + 1;
    ++nextToTake_;
  }
  TSlot* slot = nullptr;
  if (nextToTake_ < slots_.size() && slots_[nextToTake_].Date == date)
    slot = &slots_[nextToTake_++];
  // The workers are woken when half the window is free again, not at every
  // day: waking them costs more than the update's own work on a day. (When
  // this day is not claimed yet, the whole window is free.)
  const std::size_t free = nextToTake_ + window_ - std::min(nextToClaim_, nextToTake_ + window_);
  if (2 * free >= window_ && nextToClaim_ < slots_.size()) claimable_.notify_all();
  if (!slot) return nullptr;
  // Not without end: a worker that cannot finish the day in time is told
  // to give it up, and the update reads it in place.
  const auto wait = ReadAheadWait();
  if (!done_.wait_for(lock, wait, [slot] { return slot->Done; })) {
    slot->Dropped = true;
    slot->GiveUp->store(true, std::memory_order_relaxed);
    return nullptr;
  }
  return std::move(slot->Record);
}

void TDayPrefetch::Recycle(std::unique_ptr<TDayRecord> record) {
  std::lock_guard lock(mutex_);
  KeepSpare(std::move(record));
}

void TDayPrefetch::KeepSpare(std::unique_ptr<TDayRecord> record) {
  // The memory of an unusually long day is not kept.
  constexpr std::size_t kMaxKeptTurns = 16384;
  if (!record || record->Recording.Turns.capacity() > kMaxKeptTurns) return;
  if (spare_.size() <= 2 * kSpareDelay) spare_.push_back(std::move(record));
}

std::unique_ptr<TDayRecord> TDayPrefetch::SpareRecord() {
  // A record goes back to a worker only after some more days have passed
  // through the update: by then the update's thread has let go of its lines,
  // and the worker's writes need not take them from another cache first.
  if (spare_.size() <= kSpareDelay) {
    auto record = std::make_unique<TDayRecord>();
    // A typical day's lines, so that few days grow the vector.
    record->Recording.Reserve(4096);
    return record;
  }
  std::unique_ptr<TDayRecord> record = std::move(spare_.front());
  spare_.pop_front();
  return record;
}

void TDayPrefetch::Work() {
  TTextFile file;
  for (;;) {
    std::size_t claimed = 0;
    std::unique_ptr<TDayRecord> record;
    {
      std::unique_lock lock(mutex_);
      claimable_.wait(lock, [this] {
        return cancelled_ || nextToClaim_ == slots_.size() || nextToClaim_ < nextToTake_ + window_;
      });
      if (cancelled_ || nextToClaim_ == slots_.size()) return;
      claimed = nextToClaim_++;
      try {
        record = SpareRecord();
      } catch (const std::bad_alloc&) {
      }
    }
    if (record) {
      try {
        Read(slots_[claimed].Date, *slots_[claimed].GiveUp, file, *record);
      } catch (const std::exception&) {
        // Out of memory, most likely: the update reads this day in place.
        record->Complete = false;
      }
    }
    {
      std::lock_guard lock(mutex_);
      TSlot& slot = slots_[claimed];
      slot.Done = true;
      if (!slot.Dropped) {
        slot.Record = std::move(record);
      } else {
        KeepSpare(std::move(record));
      }
    }
    done_.notify_all();
  }
}

void TDayPrefetch::Read(int32_t date, const std::atomic<bool>& giveUp, TTextFile& file,
                        TDayRecord& record) const {
  record.Complete = false;
  OpenDayFileIn(dir_, *index_, date, extension_, file, record.FileName, record.OpenResult);
  // A day without a file has no recording to take.
  if (record.OpenResult != 0) {
    record.Complete = true;
    return;
  }
  record.Complete = RecordDay(file, date, record.Recording, giveUp, kMaxTurns);
  file.Close();
}
