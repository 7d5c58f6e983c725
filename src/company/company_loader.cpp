#include "company/company_loader.h"

#include <algorithm>
#include <memory>

#include "company/company_prefetch.h"
#include "company/record_reader.h"
#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "platform/trace.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/day_point.h"
#include "store/globals.h"

namespace {

constexpr std::size_t kCodeMax = 10;

std::string TraceLine(const std::string& code, const TCompanyRecord& v, int32_t date) {
  return ">>>   " + code + " " + std::to_string(v.Open) + "  " + std::to_string(v.Close) + "  " +
         std::to_string(v.Volume) + "    " + std::to_string(date) + "  ";
}

}  // namespace

int32_t CountLoadDays(int32_t periodFrom, int32_t periodTo) {
  int32_t count = 0;
  int32_t date = periodFrom;
  while (date <= periodTo) {
    // No number below the first date is one: the steps to it are passed over.
    if (date < kFirstDateNumber) date = kFirstDateNumber;
    bool weekday = false;
    do {
      weekday = IsWeekday(date);
      date = NextDateNumber(date);
    } while (!weekday);
    ++count;
  }
  return count;
}

int16_t DayWidthForDays(int dayCount, int16_t dayWidth, int16_t width) {
  if (dayCount <= 0) return dayWidth;
  auto perDay = static_cast<int16_t>(width / static_cast<int16_t>(dayCount));
  return std::clamp<int16_t>(perDay, 1, 200);
}

void ShowLoadProgress(TLoaderState& state, ILoadProgress& progress) {
  if (!state.CodeShown) {
    progress.Show(TLoadField::Code, "Searching...");
    if (state.FoundCode == state.Code) {
      progress.Show(TLoadField::Code, state.ShownCode);
      state.CodeShown = true;
    }
  }
  ++state.DaysDone;
  int32_t percent = state.WeekdayCount > 0 ? state.DaysDone * 100 / state.WeekdayCount : 100;
  progress.Show(TLoadField::Percent, std::to_string(std::min(percent, 100)));
  progress.Show(TLoadField::FileName, state.FileName);
}

namespace {

// Starts reading ahead the days of the period as the walk will take them,
// with the period as it is now; a longer walk (the period changed
// meanwhile) reads its later days in place. A period of centuries is read
// ahead for its first days only.
std::unique_ptr<TCompanyPrefetch> StartPrefetch(const TGlobals& globals, const std::string& dir,
                                                const std::string& code,
                                                std::shared_ptr<const TDirIndex> index) {
  const unsigned workers = ReadAheadWorkers();
  if (workers == 0) return nullptr;
  constexpr std::size_t kMaxPlanned = 100000;
  std::vector<int32_t> dates = WeekdayPlan(globals.PeriodStart(), globals.PeriodTo, kMaxPlanned);
  if (dates.size() < 2) return nullptr;
  return std::make_unique<TCompanyPrefetch>(dir, std::move(index), globals.DataExt, code,
                                            std::move(dates), workers);
}

}  // namespace

TCompanyLoad LoadCompanySeries(const TGlobals& globals, const std::string& code,
                               ILoadProgress& progress) {
  TLoaderState state;
  TCompanyLoad load;
  state.ShownCode = code;
  state.Code = Cut(code, kCodeMax);

  // The directory is kept whole: one cut short could not be made current
  // again. It is current while the load runs (a command run at a trace line
  // takes relative paths from there), but the days are read by its path: a
  // command run meanwhile may leave another directory current.
  const TCurrentDirGuard dataDir(globals.DataDir);
  const bool inDataDir = dataDir.Result() == kDirOk;
  const std::string dir = inDataDir ? CurrentDir() : std::string();
  std::shared_ptr<const TDirIndex> index;
  std::unique_ptr<TCompanyPrefetch> prefetch;
  if (inDataDir) {
    index = std::make_shared<const TDirIndex>(dir);
    prefetch = StartPrefetch(globals, dir, state.Code, index);
  }

  state.WeekdayCount = CountLoadDays(globals.PeriodStart(), globals.PeriodTo);
  TTextFile file;
  int32_t date = globals.PeriodStart();
  while (date <= globals.PeriodTo) {
    if (!progress.Loading()) break;
    ShowLoadProgress(state, progress);

    TCompanyDay day;
    if (!prefetch || !prefetch->Take(date, day)) {
      day = TCompanyDay();
      day.Result = TTextFile::kPathNotFound;
      if (inDataDir) {
        OpenDayFileIn(dir, *index, date, globals.DataExt, file, day.FileName, day.Result);
        if (day.Result == 0) ReadCompanyDay(file, state.Code, date, day);
      } else {
        // Day files from another directory would be the wrong ones.
        day.FileName = DayFileNames(date, globals.DataExt)[1];
      }
    }
    state.FileName = day.FileName;
    if (day.Opened) {
      if (day.Found) {
        ++load.DaysFound;
      } else {
        Trace("Not Found !!");
      }
      state.FoundCode = day.FoundCode;
    }
    Trace(TraceLine(state.Code, day.Values, date));
    load.Series.Insert(
        std::make_shared<TDayPoint>(day.Values.Open, day.Values.Close, day.Values.Volume, date));
    load.HighLow.push_back(day.Range);
    NextWeekday(date, globals.PeriodTo);
  }
  return load;
}
