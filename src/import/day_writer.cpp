/*
 * Scans a data directory for its day files and writes a job's days into it from several threads.
 * The directory scan happens once, up front, and the threads then only read it. Each thread draws
 * the next day from a shared counter, turns its rows into lines, merges them with the existing
 * file if there is one, and records an outcome under the day's index.
 */
#include "import/day_writer.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <thread>

#include "import/bounded_read.h"
#include "import/day_text.h"
#include "platform/dir_services.h"
#include "platform/safe_file.h"
#include "platform/text_util.h"
#include "platform/thread_start.h"
#include "store/data_dir.h"

namespace {

// An existing day file larger than this is not one the importer may rewrite.
constexpr std::size_t kMaxDayFile = 64 << 20;

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

// Writes the days that its workers and the calling thread take in turn.
class TDayWriter {
 public:
  explicit TDayWriter(const TDayWriteJob& job)
      : job_(job), outcomes_(job.Days.size(), TDayOutcome::kNotDone) {}

  std::vector<TDayOutcome> Run() {
    std::vector<std::thread> threads;
    // The calling thread counts as a worker: 8 workers for 3 days gives 3, so two threads are
    // started. A count of 0 becomes 1.
    const int workers = std::clamp<int>(job_.Workers, 1, std::max<int>(1, job_.Days.size()));
    // Fewer workers when threads cannot start: the calling thread writes the rest.
    for (int i = 1; i < workers; ++i) {
      std::thread thread;
      if (!StartThread(thread, [this] { Work(false); })) break;
      threads.push_back(std::move(thread));
    }
    Work(true);
    for (std::thread& thread : threads) thread.join();
    // The joins above must come first, as the threads write into this vector. Moving it out means
    // Run works once per object.
    return std::move(outcomes_);
  }

 private:
  void Work(bool reports) {
    std::string lines, oldText;
    while (!Cancelled(job_.Cancel)) {
      // Each index goes to exactly one thread, so the outcome slots need no lock. Cancelling is
      // tested before an index is drawn, so a day once begun is finished.
      const std::size_t index = next_.fetch_add(1);
      if (index >= job_.Days.size()) return;
      outcomes_[index] = WriteDay(job_.Days[index], lines, oldText);
      // Counts the days of all threads, though only the calling thread reports, so the reported
      // part can jump by several days.
      const std::size_t done = done_.fetch_add(1) + 1;
      if (reports && job_.Progress)
        job_.Progress(static_cast<double>(done) / static_cast<double>(job_.Days.size()));
    }
  }

  TDayOutcome WriteDay(const TQuoteTable::TDay& day, std::string& lines, std::string& oldText) {
    lines.clear();
    for (uint32_t row : day.Rows) {
      const TQuoteTable::TRow& quote = job_.Table.Row(row);
      AppendDayLine(lines, job_.Table.Code(quote.Code), quote.Quote);
    }
    // The name as the directory spells it is used, so a file in other letter case is replaced and
    // not doubled.
    const std::string existing = job_.Dir.ExistingName(day.Date, job_.Extension);
    const std::string path = PathIn(
        job_.OutDir, existing.empty() ? std::to_string(day.Date) + "." + job_.Extension : existing);
    if (existing.empty()) return Write(path, lines) ? TDayOutcome::kNew : TDayOutcome::kFailed;
    std::string why;
    if (!ReadBounded(path, kMaxDayFile, "too large for a day file", oldText, why)) {
      // Without the old text, its other companies' lines would be lost, so the file stays as it
      // is.
      job_.Note(path, why + ": not changed");
      return TDayOutcome::kFailed;
    }
    const std::string merged = MergeDayText(oldText, lines);
    // The whole text is compared: an old file with equal rows but bare LF line ends counts as
    // changed.
    if (merged == oldText) return TDayOutcome::kUnchanged;
    return Write(path, merged) ? TDayOutcome::kChanged : TDayOutcome::kFailed;
  }

  bool Write(const std::string& path, const std::string& text) {
    if (WriteFileAtomically(path, text)) return true;
    job_.Note(path, "could not be written");
    return false;
  }

  const TDayWriteJob& job_;
  std::vector<TDayOutcome> outcomes_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
};

}  // namespace

TDayFileDir::TDayFileDir(const std::string& dir) {
  DIR* handle = ::opendir(dir.c_str());
  listed_ = handle != nullptr;
  if (!handle) return;
  std::map<std::string, int> extensions;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string name = entry->d_name;
    byLowerName_.emplace(ToLowerAscii(name), name);
    const std::size_t point = name.rfind('.');
    if (point == std::string::npos || point == 0) continue;
    if (DayFileDate(name.substr(0, point)) != 0) ++extensions[name.substr(point + 1)];
  }
  ::closedir(handle);
  int most = 0;
  // Extensions are counted case-sensitively, and on a tie the first in byte order wins: 5 PRN and
  // 5 TXT files give PRN.
  for (const auto& [ext, count] : extensions)
    if (count > most) most = count, extension_ = ext;
}

std::string TDayFileDir::ExistingName(int32_t date, const std::string& extension) const {
  for (const std::string& name : DayFileNames(date, extension)) {
    auto found = byLowerName_.find(ToLowerAscii(name));
    if (found != byLowerName_.end()) return found->second;
  }
  return {};
}

std::vector<TDayOutcome> WriteDays(const TDayWriteJob& job) {
  return TDayWriter(job).Run();
}
