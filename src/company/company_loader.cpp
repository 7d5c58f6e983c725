#include "company/company_loader.h"

#include <algorithm>
#include <memory>

#include "platform/dir_services.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "platform/trace.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/day_point.h"
#include "store/globals.h"
#include "store/record_reader.h"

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

void ShowLoadProgress(TLoaderState& state, const TGlobals& globals, ILoadProgress& progress) {
  if (!state.CodeShown) {
    progress.Show(TLoadField::Code, "Searching...");
    if (state.FoundCode == state.Code) {
      progress.Show(TLoadField::Code, globals.SelectedCode);
      state.CodeShown = true;
    }
  }
  ++state.DaysDone;
  int32_t percent = state.WeekdayCount > 0 ? state.DaysDone * 100 / state.WeekdayCount : 100;
  progress.Show(TLoadField::Percent, std::to_string(std::min(percent, 100)));
  progress.Show(TLoadField::FileName, state.FileName);
}

void LoadCompanySeries(TGlobals& globals, ILoadProgress& progress) {
  TLoaderState state;
  state.Code = Cut(globals.SelectedCode, kCodeMax);

  // The directory is kept whole: one cut short could not be made current again.
  const TCurrentDirGuard dataDir(globals.DataDir);
  const bool inDataDir = dataDir.Result() == kDirOk;
  std::unique_ptr<TDirIndex> index;
  if (inDataDir) index = std::make_unique<TDirIndex>();

  state.WeekdayCount = CountLoadDays(globals.PeriodFrom, globals.PeriodTo);
  TTextFile file;
  int32_t date = globals.PeriodFrom;
  while (date <= globals.PeriodTo) {
    if (!progress.Loading()) break;
    ShowLoadProgress(state, globals, progress);

    TCompanyRecord values;
    int16_t result = TTextFile::kPathNotFound;
    if (inDataDir) {
      OpenDayFile(date, globals.DataExt, file, state.FileName, result, index.get());
    } else {
      // Day files from another directory would be the wrong ones.
      state.FileName = DayFileNames(date, globals.DataExt)[1];
    }
    if (result == 0) {
      TRecordReader reader(file);
      if (FindCompanyRecord(reader, state.Code)) {
        ParseCompanyRecord(reader, date, values);
      } else {
        Trace("Not Found !!");
      }
      state.FoundCode = reader.FoundCode;
      result = file.Close();
    }
    if (result != 0) values = TCompanyRecord();
    Trace(TraceLine(state.Code, values, date));
    globals.CompanySeries.Insert(
        std::make_shared<TDayPoint>(values.Open, values.Close, values.Volume, date));
    NextWeekday(date, globals.PeriodTo);
  }
}
