// The company series: one day point for the first day of the chart period
// and for every later weekday up to its last day, holding the company's
// opening price, closing price (thousandths of a dollar) and volume as read
// from that day's file, and the date. A day without a file, without the
// company's line, or with a read failure gets zeros and its date.
#pragma once

#include <cstdint>
#include <string>

#include "platform/collection.h"
#include "store/day_point.h"
#include "store/high_low.h"

struct TGlobals;

// The three things a load shows while it runs.
enum class TLoadField {
  Code,      // the company's code once found ("Searching..." before)
  Percent,   // the percentage of the period's days done
  FileName,  // the name the latest day file was sought by
};

// What the loader needs of its progress view: a text for each field, and the
// flag that turns false when the user closes the view.
class ILoadProgress {
 public:
  virtual ~ILoadProgress() = default;
  virtual void Show(TLoadField field, const std::string& text) = 0;
  virtual bool Loading() const = 0;
};

// The loader's state for one call of LoadCompanySeries.
struct TLoaderState {
  std::string ShownCode;  // the code as chosen, for the progress view
  std::string Code;       // the code cut to 10 characters: the key searched
  int32_t WeekdayCount = 0;
  int32_t DaysDone = 0;
  bool CodeShown = false;
  std::string FoundCode;  // of the latest search
  std::string FileName;   // the name the latest day file was sought by
};

// What one load gives back.
struct TCompanyLoad {
  TCollection<TDayPoint> Series{200, 20};  // one point per day loaded
  THighLowSeries HighLow;                  // the same days' highs and lows
  int32_t DaysFound = 0;                   // days on which the company's line was found
};

// The period's points of the company code (as chosen, up to 19 characters;
// its first 10 are searched), showing progress and tracing each day. Stops
// before the next day once the progress's Loading is false. Works inside
// DataDir and makes the directory it started in current again; when DataDir
// cannot be entered no day file is opened and every day gets zeros.
TCompanyLoad LoadCompanySeries(const TGlobals& settings, const std::string& code,
                               ILoadProgress& progress);

// One progress update: the code (once found), the percentage done and the
// file name of the previous day.
void ShowLoadProgress(TLoaderState& state, ILoadProgress& progress);

// The number of days counted for the percentage: the weekdays of the
// period, plus one when PeriodTo itself is no weekday.
int32_t CountLoadDays(int32_t periodFrom, int32_t periodTo);

// The day width for a series of dayCount points in a client area `width`
// pixels wide: width div dayCount, limited to 1..200, so that a new chart
// fills the window. An empty series leaves the width as it was.
int16_t DayWidthForDays(int dayCount, int16_t dayWidth, int16_t width);
