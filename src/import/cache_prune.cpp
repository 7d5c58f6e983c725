/*
 * Loads the cached day points, copies those whose dates are not listed into a second collection
 * and replaces the file with it. The new bytes are built in memory first, so the file is touched
 * only by the final atomic write.
 */
#include "import/cache_prune.h"

#include <unistd.h>

#include <algorithm>

#include "platform/object_stream.h"
#include "platform/safe_file.h"
#include "store/day_point.h"

TPruneOutcome PruneAveragesCache(const std::string& path, const std::vector<int32_t>& dates) {
  TPruneOutcome outcome;
  if (::access(path.c_str(), F_OK) != 0) return outcome;
  TInStream in = TInStream::FromFile(path);
  std::unique_ptr<TCollection<TDayPoint>> cache;
  if (in.Status() == kStreamOk) cache = GetDayPointCollection(in);
  if (!cache) {
    outcome.Result = TPruneResult::kNotACache;
    return outcome;
  }
  // The binary search below needs sorted dates, and the caller may pass them in any order.
  std::vector<int32_t> sorted = dates;
  std::sort(sorted.begin(), sorted.end());
  TCollection<TDayPoint> kept(cache->Limit(), cache->Delta());
  for (const TDayPointPtr& point : *cache) {
    // An empty slot matches no date and is kept, so the collection's other entries keep their
    // order.
    if (point && std::binary_search(sorted.begin(), sorted.end(), RoundToInt32(point->R4.Value())))
      ++outcome.Removed;
    else
      kept.Insert(point);
  }
  outcome.Result = TPruneResult::kPruned;
  if (outcome.Removed == 0) return outcome;
  TOutStream out;
  out.CreateInMemory();
  PutDayPointCollection(out, kept);
  const std::vector<uint8_t>& bytes = out.Bytes();
  if (!WriteFileAtomically(path, std::string(bytes.begin(), bytes.end())))
    outcome.Result = TPruneResult::kWriteFailed;
  return outcome;
}
