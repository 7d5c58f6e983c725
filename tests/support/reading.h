// The ways a long loop's day files are read, for suites that run every case
// in each: in place, ahead on worker threads, and asked to read ahead when
// no thread can start (a limit on threads or on the address space).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/read_ahead.h"
#include "platform/thread_start.h"

enum class TReading { InPlace, ReadAhead, NoThreadStarts };

inline void UseReading(TReading reading) {
  SetReadAheadWorkers(reading == TReading::InPlace ? 0 : 3);
  SetThreadStartsFail(reading == TReading::NoThreadStarts);
}

inline void ResetReading() {
  SetReadAheadWorkers(-1);
  SetThreadStartsFail(false);
}

inline const auto kReadings =
    testing::Values(TReading::InPlace, TReading::ReadAhead, TReading::NoThreadStarts);

inline std::string ReadingName(const testing::TestParamInfo<TReading>& info) {
  switch (info.param) {
    case TReading::InPlace:
      return "InPlace";
    case TReading::ReadAhead:
      return "ReadAhead";
    case TReading::NoThreadStarts:
      return "NoThreadStarts";
  }
  return "Unknown";
}
