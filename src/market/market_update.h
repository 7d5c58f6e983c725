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
//  - when the market window cannot be created the update runs without it;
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
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "market/day_average.h"
#include "platform/collection.h"
#include "platform/text_file.h"
#include "store/day_point.h"

struct TGlobals;
class TDirIndex;
class TDayPrefetch;

// What the update needs of the main window beyond its fields.
class IMarketHost {
 public:
  virtual ~IMarketHost() = default;
  // Grays (false) or enables (true) the Market menu item.
  virtual void EnableMarketCommand(bool enabled) = 0;
  // Repaints the whole window, background erased.
  virtual void InvalidateCharts() = 0;
  // Creates the market window with the caption and makes its window (which
  // sets it running); nullptr when that fails.
  virtual IMarketProgress* CreateMarketWindow(const std::string& caption) = 0;
  // Destroys the market window's window; the object lives on.
  virtual void DestroyMarketWindow() = 0;
  // Releases the market window object after the update.
  virtual void ReleaseMarketWindow() = 0;
};

// The main window's fields that the update fills.
struct TMarketFields {
  TCollection<TDayPoint>& MarketSeries;
  bool& MarketShown;
  bool& MarketBusy;
};

class TMarketUpdate {
 public:
  static constexpr const char* kCacheFileName = "Averages.QV";
  static constexpr const char* kWindowCaption = "Update Averages.QV";

  TMarketUpdate(TGlobals& globals, TMarketFields fields, IMarketHost& host);
  ~TMarketUpdate();
  TMarketUpdate(const TMarketUpdate&) = delete;
  TMarketUpdate& operator=(const TMarketUpdate&) = delete;

  // The whole update, from graying the menu item to showing the series.
  void Run();
  // The cache file was to be written and could not be (the old one stays).
  bool CacheWriteFailed() const { return cacheWriteFailed_; }
  // The cache file exists but could not be read: the update ran without it
  // and left it as it was.
  bool CacheUnreadable() const { return cacheUnreadable_; }
  // The names of the day files that failed to read part-way; their days
  // have no figures.
  const std::vector<std::string>& UnreadDays() const { return unreadDays_; }
  const std::string& CachePath() const { return cachePath_; }

 private:
  void ReadCache();
  // Looks the date up in the cache; true (and the point current) when a
  // point of that date is found first and has a volume.
  bool FindCachedDay(int32_t date);
  const TDayPointPtr* CachedPoint(int32_t date) const;
  // Starts reading ahead the days of the period that the cache lacks.
  void StartPrefetch();
  // Makes a new current point for the date and fills it from the day file.
  TDayEnd ComputeDay(int32_t date);
  // Keeps the current point's figures in the cache.
  void CacheDay(int32_t date);
  void WriteCache();
  void ChainIndex();
  // False when DataDir cannot be made current.
  bool EnterDataDir();
  std::string DataPath() const;

  TGlobals& globals_;
  TMarketFields fields_;
  IMarketHost& host_;
  IMarketProgress* progress_ = nullptr;
  std::string startDir_;
  std::string cachePath_;
  std::unique_ptr<TCollection<TDayPoint>> cache_;
  // The first cache position of each date, as the cache walk finds it.
  std::unordered_map<int32_t, int> firstOfDate_;
  TDayPointPtr current_;
  TTextFile dayFile_;
  std::shared_ptr<const TDirIndex> dataIndex_;
  std::string dataIndexPath_;
  std::unique_ptr<TDayPrefetch> prefetch_;
  bool cacheWriteFailed_ = false;
  bool cacheUnreadable_ = false;
  std::vector<std::string> unreadDays_;
};
