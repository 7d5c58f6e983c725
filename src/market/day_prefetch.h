// Day files opened and scanned ahead of the market update on worker
// threads. The update still takes every day's turns itself, in order, on
// the user-interface thread (the Running tests, the trace lines that let
// events through, the sums), so what the user sees is what a scan in place
// gives; only the reading and the line scanning move off that thread, and
// they overlap one another. A worker touches no trace sink, no window and
// not the current directory.
//
// A few days at most are held ahead of the one the update takes; a day
// whose recording would be too large to hold, or that could not be read
// ahead for any other reason, comes back incomplete and the update scans it
// in place.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "market/day_average.h"
#include "platform/read_ahead.h"
#include "platform/text_file.h"

class TDirIndex;

struct TDayRecord {
  int16_t OpenResult = 0;  // as OpenDayFile gives it, with its FileName
  std::string FileName;
  bool Complete = false;  // false: scan the day in place
  TDayRecording Recording;
};

class TDayPrefetch {
 public:
  // More traced lines than this in one day are not held (about 2.6 MB).
  static constexpr std::size_t kMaxTurns = 65536;
  // Records taken and handed back wait for this many more before a worker
  // fills them again.
  static constexpr std::size_t kSpareDelay = 16;

  // Reads the day files of dates (increasing) from dir, whose listing
  // index is, with the given number of worker threads.
  TDayPrefetch(std::string dir, std::string extension, std::shared_ptr<const TDirIndex> index,
               const std::vector<int32_t>& dates, unsigned workers);
  TDayPrefetch(const TDayPrefetch&) = delete;
  TDayPrefetch& operator=(const TDayPrefetch&) = delete;

  // True when the days are read from dir with this extension.
  bool Serves(const std::string& dir, const std::string& extension) const;
  // The record of date, waiting until it is read, but no longer than the
  // wait (ReadAheadWait): then the worker is told to give the day up
  // and nullptr comes back, as when date is not among the dates still
  // ahead. Dates before it that were not taken are dropped.
  std::unique_ptr<TDayRecord> Take(int32_t date);
  // Hands a taken record back for another day: a fresh record's memory
  // costs its worker page faults that cost more than the day's scan.
  void Recycle(std::unique_ptr<TDayRecord> record);

 private:
  void Read(int32_t date, const std::atomic<bool>& giveUp, TTextFile& file,
            TDayRecord& record) const;
  std::unique_ptr<TDayRecord> SpareRecord();

  const std::string dir_;
  const std::string extension_;
  const std::shared_ptr<const TDirIndex> index_;
  std::mutex spareMutex_;
  std::deque<std::unique_ptr<TDayRecord>> spare_;  // oldest first
  // Last: its workers read with the members above, and end before they go.
  TReadAhead<std::unique_ptr<TDayRecord>, TTextFile> ahead_;
};
