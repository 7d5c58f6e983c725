#include "company/company_prefetch.h"

#include <chrono>

#include "platform/read_ahead.h"
#include "platform/text_file.h"
#include "store/data_dir.h"

void ReadCompanyDay(TTextFile& file, const std::string& code, int32_t date, TCompanyDay& day) {
  day.Opened = true;
  TRecordReader reader(file);
  day.Found = FindCompanyRecord(reader, code);
  if (day.Found) ParseCompanyRecord(reader, date, day.Values);
  day.FoundCode = reader.FoundCode;
  day.Result = file.Close();
  if (day.Result != 0) day.Values = TCompanyRecord();
}

TCompanyPrefetch::TCompanyPrefetch(std::string dir, std::shared_ptr<const TDirIndex> index,
                                   std::string extension, std::string code,
                                   std::vector<int32_t> dates, unsigned workers)
    : dir_(std::move(dir)),
      index_(std::move(index)),
      extension_(std::move(extension)),
      code_(std::move(code)),
      slots_(dates.size()) {
  for (std::size_t i = 0; i < dates.size(); ++i) slots_[i].Date = dates[i];
  try {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer workers, or none: the days no worker reads in time are read
    // in place.
  }
}

TCompanyPrefetch::~TCompanyPrefetch() {
  cancelled_ = true;
  for (std::thread& worker : workers_) worker.join();
}

bool TCompanyPrefetch::Take(int32_t date, TCompanyDay& day) {
  if (workers_.empty()) return false;
  while (nextToTake_ < slots_.size() && slots_[nextToTake_].Date < date) ++nextToTake_;
  if (nextToTake_ == slots_.size() || slots_[nextToTake_].Date != date) return false;
  TSlot& slot = slots_[nextToTake_++];
  std::unique_lock lock(mutex_);
  if (!slot.Done) {
    waiting_ = true;
    const bool done = done_.wait_for(lock, ReadAheadWait(), [&slot] { return slot.Done; });
    waiting_ = false;
    if (!done) return false;
  }
  day = std::move(slot.Day);
  return true;
}

void TCompanyPrefetch::Work() {
  TTextFile file;
  for (;;) {
    const std::size_t claimed = nextToClaim_.fetch_add(1, std::memory_order_relaxed);
    if (claimed >= slots_.size() || cancelled_.load(std::memory_order_relaxed)) return;
    TSlot& slot = slots_[claimed];
    TCompanyDay day;
    OpenDayFileIn(dir_, *index_, slot.Date, extension_, file, day.FileName, day.Result);
    if (day.Result == 0) ReadCompanyDay(file, code_, slot.Date, day);
    bool notify = false;
    {
      std::lock_guard lock(mutex_);
      slot.Day = std::move(day);
      slot.Done = true;
      // Waking the loader costs a system call: only when it waits.
      notify = waiting_;
    }
    if (notify) done_.notify_one();
  }
}
