// The program-wide settings and the database's bounds, in one place: the
// period, the data directory, its extension and names list, the oldest and
// newest day file found, and where the settings live and whether this run
// may write them. One instance lives for the whole run (owned by the
// application); the subsystems are handed it. What a command chooses or
// loads (the company code, its series, the names list's items) is the
// window's, and what a step finds out (a directory's result code) that
// step's result, not this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TGlobals {
  // Text maxima of the settings.
  static constexpr std::size_t kDataExtMax = 3;
  // The data directory and the names list are kept whole, up to the longest
  // path Linux takes (PATH_MAX less its terminating zero): a path cut short
  // would name another directory, or none.
  static constexpr std::size_t kPathMax = 4095;
  static constexpr std::size_t kDataDirMax = kPathMax;
  static constexpr std::size_t kNamesFileMax = kPathMax;
  static constexpr std::size_t kStartDirMax = 255;

  static constexpr int32_t kNoOldestDate = 99999999;

  int32_t PeriodFrom = 0;
  int32_t PeriodTo = 0;
  int32_t NewestDate = 0;
  int32_t OldestDate = kNoOldestDate;
  std::string DataExt;
  std::string DataDir;
  std::string NamesFile;
  // Kept whole: a start-up directory cut short could not be made current again.
  std::string StartDir;
  // The program's own files in StartDir that this run leaves as they are:
  // qv.dat when it is there but could not be read whole (writing it would
  // put reset values over settings we never saw), and both qv.dat and
  // Averages.QV when another copy of the program works in StartDir.
  bool SettingsUnread = false;
  bool FolderInUse = false;

  // The first day the walks over the period take: PeriodFrom, or the
  // database's first date when the period starts before it. No day file
  // lies before that date, and a period read from a file may start
  // centuries earlier.
  int32_t PeriodStart() const {
    return OldestDate != kNoOldestDate && PeriodFrom < OldestDate ? OldestDate : PeriodFrom;
  }

  // The start-up reset of the settings.
  void ResetSettings() {
    PeriodFrom = PeriodTo = NewestDate = 0;
    OldestDate = kNoOldestDate;
    DataExt.clear();
    DataDir.clear();
    NamesFile.clear();
    SettingsUnread = false;
  }
};
