// Taking days whose day files changed out of the market-figures cache
// (Averages.QV), so that the next market update computes them afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TPruneResult {
  kNoCache,      // no file there: nothing is stale
  kPruned,       // written back without the days (or left alone: none was cached)
  kNotACache,    // no collection of day points: left as it is
  kWriteFailed,  // the old file is kept
};

struct TPruneOutcome {
  TPruneResult Result = TPruneResult::kNoCache;
  int Removed = 0;  // points taken out
};

// Removes every point whose date is among dates. The rest of the file reads
// and writes as the market update's own stream does: the points in their
// order, the collection's Limit and Delta as they were, so the bytes are
// those the program would write for the remaining points; the write is
// atomic.
TPruneOutcome PruneAveragesCache(const std::string& path, const std::vector<int32_t>& dates);
