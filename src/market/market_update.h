// The market series update behind the Market command: one point for the
// first date of the chart period and for every later weekday up to its last
// date, each day's figures taken from the averages cache "Averages.QV" or
// computed from the day file, the cache written back, and the daily mean
// changes chained into a market index that starts from 2000.
//
// The averages cache file (in the start-up directory) is an object stream:
// the collection (type 50, Count, Limit, Delta) and Count day points (type
// 150, R1..R4), 8 + 26 * Count bytes. In it R1 and R2 hold the day's mean
// change, R3 its mean volume and R4 the date; only points whose R3 is not 0
// are added to it. In the market series R2 becomes the index after the day.
//
// Decisions of ours:
//  - a cache file that opens but yields no collection is taken as an empty
//    cache, and replaced by the new one at the end;
//  - the cache is written to a temporary file renamed over the old one only
//    when complete, so that a failure never loses what was cached; the trace
//    line, written after the write, reports its whole outcome: 0 when the
//    new cache is in place, -2 when it could not be created, -4 when
//    writing or putting it in place failed;
//  - the cache file is read only when it is a regular file, by its header:
//    no more than the points its Count announces;
//  - a cache already holding the collection's maximum of points takes no
//    more: further days are computed but not added;
//  - only whole days are charted and cached: the day that Stop cuts short
//    is left out of the series, and a day file that fails to read part-way
//    gives its day no figures ("Read Failed <file name>" is traced);
//  - a cache file that exists but cannot be read (a failed read, or no
//    permission to read it) is never written over: the update computes
//    every day without it, traces "Averages.QV Could Not Be Read" and, in
//    place of the write, "Averages.QV Not Replaced";
//  - a computed day whose first cached point has no volume takes that
//    point's place instead of being added once more;
//  - the data directory is listed once per update (again only when DataDir
//    changes meanwhile);
//  - the day files of the days to compute are opened and scanned ahead on
//    worker threads (TDayPrefetch) while the update takes each day's turns;
//    a day is scanned in place when DataDir or DataExt changed meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "market/market_progress.h"
#include "platform/collection.h"
#include "store/day_point.h"

struct TGlobals;

inline constexpr const char* kAveragesFileName = "Averages.QV";
inline constexpr const char* kMarketWindowCaption = "Update Averages.QV";

// What one update gives back.
struct TMarketResult {
  // One point per day walked, in date order: R1 the day's mean change, R2
  // the index after it, R3 its mean volume, R4 the date. The series owns its
  // points; the cache holds copies of its own.
  TCollection<TDayPoint> Series{200, 20};
  // Where the cache file is (its name as found, in the start-up directory).
  std::string CachePath;
  // The "Creating Averages.QV, Result=" code: 0 when the new cache is in
  // place, -2 when it could not be created, -4 when writing or putting it
  // in place failed. Not written (and 0) when the cache was unreadable.
  int16_t CacheResult = 0;
  // The cache file exists but could not be read: the update ran without it
  // and left it as it was.
  bool CacheUnreadable = false;
  // The day files that failed to read part-way; their days have no figures.
  std::vector<std::string> UnreadDays;

  // The cache file was to be written and could not be (the old one stays).
  bool CacheWriteFailed() const { return CacheResult != 0; }
};

// The whole update: the cache read from the start-up directory, the walk
// over the period with each day taken from the cache or computed, the cache
// written back, the index chained. settings is read as the walk goes (the
// events dispatched at each trace line may run a command that changes the
// period or the data directory); progress is the market window, whose
// Running ends the walk before the next day (and a day's scan before its
// next line) and whose status shows the day file being read.
TMarketResult UpdateMarket(const TGlobals& settings, IMarketProgress& progress);
