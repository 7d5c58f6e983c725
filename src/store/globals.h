// The program-wide settings and state, in one place. One instance lives for
// the whole run (owned by the application); the subsystems are handed it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/collection.h"
#include "store/code_item.h"
#include "store/day_point.h"

struct TGlobals {
  // Text maxima of the settings.
  static constexpr std::size_t kDataExtMax = 3;
  // The data directory and the names list are kept whole, up to the longest
  // path Linux takes (PATH_MAX less its terminating zero): a path cut short
  // would name another directory, or none.
  static constexpr std::size_t kPathMax = 4095;
  static constexpr std::size_t kDataDirMax = kPathMax;
  static constexpr std::size_t kNamesFileMax = kPathMax;
  static constexpr std::size_t kSelectedCodeMax = 19;
  static constexpr std::size_t kStartDirMax = 255;

  static constexpr int32_t kNoOldestDate = 99999999;

  int32_t PeriodFrom = 0;
  int32_t PeriodTo = 0;
  int32_t NewestDate = 0;
  int32_t OldestDate = kNoOldestDate;
  std::string DataExt;
  std::string DataDir;
  std::string NamesFile;
  std::string SelectedCode;
  bool LongNames = false;
  int16_t LastIOResult = 0;
  // Kept whole: a start-up directory cut short could not be made current again.
  std::string StartDir;

  TCollection<TDayPoint> CompanySeries{200, 20};
  TCollection<TCodeItem> CodeList{2000, 100};

  // The first day the walks over the period take: PeriodFrom, or the
  // database's first date when the period starts before it. No day file
  // lies before that date, and a period read from a file may start
  // centuries earlier.
  int32_t PeriodStart() const {
    return OldestDate != kNoOldestDate && PeriodFrom < OldestDate ? OldestDate : PeriodFrom;
  }

  // The start-up reset of the settings (the collections are left alone).
  void ResetSettings() {
    PeriodFrom = PeriodTo = NewestDate = 0;
    OldestDate = kNoOldestDate;
    DataExt.clear();
    DataDir.clear();
    NamesFile.clear();
    LastIOResult = 0;
  }
};
