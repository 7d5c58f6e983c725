#include "market/day_prefetch.h"

#include "platform/dir_services.h"
#include "store/data_dir.h"

TDayPrefetch::TDayPrefetch(std::string dir, std::string extension,
                           std::shared_ptr<const TDirIndex> index,
                           const std::vector<int32_t>& dates, unsigned workers)
    : dir_(std::move(dir)),
      extension_(std::move(extension)),
      index_(std::move(index)),
      ahead_(
          dates, workers, TReadAhead<std::unique_ptr<TDayRecord>, TTextFile>::kWindowed,
          [this](int32_t date, const std::atomic<bool>& giveUp, TTextFile& file,
                 std::unique_ptr<TDayRecord>& record) {
            record = SpareRecord();
            try {
              Read(date, giveUp, file, *record);
            } catch (const std::exception&) {
              // Out of memory, most likely: the update reads this day in place.
              record->Complete = false;
            }
          },
          [this](std::unique_ptr<TDayRecord>&& record) { Recycle(std::move(record)); }) {}

bool TDayPrefetch::Serves(const std::string& dir, const std::string& extension) const {
  return ahead_.Working() && dir == dir_ && extension == extension_;
}

std::unique_ptr<TDayRecord> TDayPrefetch::Take(int32_t date) {
  std::unique_ptr<TDayRecord> record;
  if (!ahead_.Take(date, record)) return nullptr;
  return record;
}

void TDayPrefetch::Recycle(std::unique_ptr<TDayRecord> record) {
  // The memory of an unusually long day is not kept.
  constexpr std::size_t kMaxKeptTurns = 16384;
  if (!record || record->Recording.Turns.capacity() > kMaxKeptTurns) return;
  std::lock_guard lock(spareMutex_);
  if (spare_.size() <= 2 * kSpareDelay) spare_.push_back(std::move(record));
}

std::unique_ptr<TDayRecord> TDayPrefetch::SpareRecord() {
  // A record goes back to a worker only after some more days have passed
  // through the update: by then the update's thread has let go of its lines,
  // and the worker's writes need not take them from another cache first.
  {
    std::lock_guard lock(spareMutex_);
    if (spare_.size() > kSpareDelay) {
      std::unique_ptr<TDayRecord> record = std::move(spare_.front());
      spare_.pop_front();
      return record;
    }
  }
  auto record = std::make_unique<TDayRecord>();
  // A typical day's lines, so that few days grow the vector.
  record->Recording.Reserve(4096);
  return record;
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
