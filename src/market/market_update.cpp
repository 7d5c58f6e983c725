#include "market/market_update.h"

#include <memory>
#include <unordered_map>

#include "market/day_average.h"
#include "market/day_prefetch.h"
#include "platform/dir_services.h"
#include "platform/object_stream.h"
#include "platform/read_ahead.h"
#include "platform/safe_file.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

// One update's working state.
class TMarketUpdate {
 public:
  TMarketUpdate(const TGlobals& globals, IMarketProgress& progress)
      : globals_(globals), progress_(progress) {}

  TMarketResult Run();

 private:
  void ReadCache();
  // Looks the date up in the cache; true (and a copy of the point current)
  // when a point of that date is found first and has a volume.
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

  const TGlobals& globals_;
  IMarketProgress& progress_;
  TMarketResult result_;
  std::string startDir_;
  std::unique_ptr<TCollection<TDayPoint>> cache_;
  // The first cache position of each date, as the cache walk finds it.
  std::unordered_map<int32_t, int> firstOfDate_;
  TDayPointPtr current_;
  TTextFile dayFile_;
  std::shared_ptr<const TDirIndex> dataIndex_;
  std::string dataIndexPath_;
  std::unique_ptr<TDayPrefetch> prefetch_;
};

TMarketResult TMarketUpdate::Run() {
  // Tests and tools may leave StartDir unset: the directory we start in
  // stands for it then.
  startDir_ = globals_.StartDir.empty() ? CurrentDir() : globals_.StartDir;
  // The update ends in the start-up directory, however it ends.
  TCurrentDirGuard endInStartDir;
  endInStartDir.ReturnTo(startDir_);
  ReadCache();
  StartPrefetch();
  progress_.SetStatus("Updateing averages");

  // PeriodTo is read afresh at every test: a period changed while the
  // update dispatches events bounds the rest of the walk.
  int32_t date = globals_.PeriodStart();
  while (date <= globals_.PeriodTo && progress_.Running()) {
    Trace("g");
    // A day that Stop cut short is left out: its figures would be those
    // of a part of the day.
    if (!FindCachedDay(date) && ComputeDay(date) == TDayEnd::kStopped) break;
    current_->R1 = current_->R2;
    result_.Series.Insert(std::move(current_));
    NextWeekday(date, globals_.PeriodTo);
  }
  prefetch_.reset();

  if (result_.CacheUnreadable) {
    Trace("Averages.QV Not Replaced");
  } else {
    WriteCache();
  }
  ChainIndex();
  return std::move(result_);
}

void TMarketUpdate::ReadCache() {
  ChangeDir(startDir_);
  std::string name = kAveragesFileName;
  if (!FileExists(PathIn(startDir_, name))) name = TDirIndex(startDir_).Resolve(name);
  result_.CachePath = PathIn(startDir_, name);
  const std::string& cachePath = result_.CachePath;

  // The file is opened for reading and writing: one that cannot be written
  // counts as not opened, and every day is then computed. One that exists
  // but cannot be read is kept as it is: what it holds is unknown, and
  // writing over it could lose every day it caches.
  bool& unreadable = result_.CacheUnreadable;
  const TFileAccess access = FileAccess(cachePath);
  if (access == TFileAccess::kReadWrite) {
    TInStream stream = TInStream::FromFile(cachePath);
    if (stream.Status() == kStreamOk) {
      cache_ = GetDayPointCollection(stream);
    } else if (stream.Status() == kStreamReadError) {
      unreadable = true;
    }
  } else if (access == TFileAccess::kUnreadable) {
    unreadable = true;
  }
  if (unreadable) Trace("Averages.QV Could Not Be Read");
  if (!cache_) cache_ = std::make_unique<TCollection<TDayPoint>>(200, 20);

  firstOfDate_.clear();
  for (int i = 0; i < cache_->Count(); ++i) {
    if (const TDayPointPtr& point = cache_->PtrAt(i))
      firstOfDate_.emplace(RoundToInt32(point->R4.Value()), i);
  }
}

bool TMarketUpdate::FindCachedDay(int32_t date) {
  const TDayPointPtr* point = CachedPoint(date);
  if (!point) return false;
  current_ = std::make_shared<TDayPoint>(**point);
  return true;
}

const TDayPointPtr* TMarketUpdate::CachedPoint(int32_t date) const {
  auto found = firstOfDate_.find(date);
  if (found == firstOfDate_.end()) return nullptr;
  const TDayPointPtr& point = cache_->PtrAt(found->second);
  return point->R3.IsZero() ? nullptr : &point;
}

void TMarketUpdate::StartPrefetch() {
  const unsigned workers = ReadAheadWorkers();
  if (workers == 0) return;
  // The walk as the update will take it, with the period as it is now; a
  // longer walk (the period changed meanwhile) reads its later days in
  // place. A period of centuries is read ahead for its first ones only.
  constexpr std::size_t kMaxPlanned = 100000;
  std::vector<int32_t> dates;
  for (const int32_t date : WeekdayPlan(globals_.PeriodStart(), globals_.PeriodTo, kMaxPlanned))
    if (!CachedPoint(date)) dates.push_back(date);
  if (dates.empty()) return;
  const std::string path = DataPath();
  dataIndex_ = std::make_shared<const TDirIndex>(path);
  dataIndexPath_ = path;
  prefetch_ =
      std::make_unique<TDayPrefetch>(path, globals_.DataExt, dataIndex_, std::move(dates), workers);
}

TDayEnd TMarketUpdate::ComputeDay(int32_t date) {
  current_ = std::make_shared<TDayPoint>(0, 0, 0, 0);
  current_->R4 = date;
  const bool entered = EnterDataDir();
  std::unique_ptr<TDayRecord> ahead;
  if (entered && prefetch_ && prefetch_->Serves(dataIndexPath_, globals_.DataExt))
    ahead = prefetch_->Take(date);
  int16_t result = 0;
  TDayEnd end = TDayEnd::kWhole;
  std::string fileName;
  if (ahead && ahead->Complete) {
    const bool opened = ahead->OpenResult == 0;
    if (opened) {
      fileName = ahead->FileName;
      progress_.SetStatus(fileName);
      end = AverageRecordedDay(ahead->Recording, date, *current_, result, progress_);
    }
    prefetch_->Recycle(std::move(ahead));
    if (!opened) return end;
  } else {
    // By the data directory's path, which a command run at a trace line
    // cannot move; one that cannot be entered is sought where we are.
    if (entered)
      OpenDayFileIn(dataIndexPath_, *dataIndex_, date, globals_.DataExt, dayFile_, fileName,
                    result);
    else
      OpenDayFile(date, globals_.DataExt, dayFile_, fileName, result);
    if (result != 0) return end;
    progress_.SetStatus(fileName);
    end = AverageDay(dayFile_, date, *current_, result, progress_);
    dayFile_.Close();
  }
  if (end == TDayEnd::kReadFailed) {
    // As a day without a file: no figures, not cached, tried again next time.
    Trace("Read Failed " + fileName);
    result_.UnreadDays.push_back(fileName);
  }
  if (end == TDayEnd::kWhole && !current_->R3.IsZero()) CacheDay(date);
  return end;
}

void TMarketUpdate::CacheDay(int32_t date) {
  // In the cache R1 holds the change as R2 does.
  TDayPoint figures = *current_;
  figures.R1 = figures.R2;
  auto first = firstOfDate_.find(date);
  if (first == firstOfDate_.end()) {
    if (cache_->Insert(std::make_shared<TDayPoint>(figures)))
      firstOfDate_.emplace(date, cache_->Count() - 1);
    return;
  }
  // The date's first point has no volume (else it would have been taken):
  // the new figures take its place, so that no day is stored twice and the
  // cache does not grow by a point at every update.
  cache_->At(first->second) = figures;
}

std::string TMarketUpdate::DataPath() const {
  const std::string& dataDir = globals_.DataDir;
  return dataDir.empty() ? startDir_ : PathIn(startDir_, dataDir);
}

bool TMarketUpdate::EnterDataDir() {
  const std::string path = DataPath();
  if (ChangeDir(path) != kDirOk) {
    // Left where we are, as a failed change of directory leaves it; the
    // names are then looked up without an index.
    dataIndex_.reset();
    dataIndexPath_.clear();
    return false;
  }
  if (!dataIndex_ || dataIndexPath_ != path) {
    dataIndex_ = std::make_shared<const TDirIndex>();
    dataIndexPath_ = path;
  }
  return true;
}

void TMarketUpdate::WriteCache() {
  ChangeDir(startDir_);
  // Another copy of the program works in this folder and may be writing
  // the cache itself: ours is left as it is (said at start).
  if (globals_.FolderInUse) {
    Trace("Averages.QV kept: another copy of Quorvel works in this folder");
    return;
  }
  int16_t status = kStreamInitError;
  {
    TSafeFile file(result_.CachePath);
    if (file.Created()) {
      TOutStream stream;
      stream.CreateInMemory();
      PutDayPointCollection(stream, *cache_);
      // A failed write or rename leaves the old file as it was.
      const bool written =
          file.Write(stream.Bytes().data(), stream.Bytes().size()) && file.Commit();
      status = written ? kStreamOk : kStreamWriteError;
    }
  }
  // The outcome of the whole write: 0 only when the new cache is in place.
  Trace("Creating Averages.QV, Result=" + std::to_string(status));
  result_.CacheResult = status;
}

void TMarketUpdate::ChainIndex() {
  Real48 index = 2000;
  for (const TDayPointPtr& point : result_.Series) {
    index = index.Value() / 100 * (point->R2.Value() + 100);
    point->R2 = index;
  }
}

}  // namespace

TMarketResult UpdateMarket(const TGlobals& settings, IMarketProgress& progress) {
  return TMarketUpdate(settings, progress).Run();
}
