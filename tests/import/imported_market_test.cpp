// The imported market read by the program's own readers: the company load
// and the market update give the figures of the source rows.
#include <gtest/gtest.h>

#include <cstdio>

#include "company/company_loader.h"
#include "company/names_list.h"
#include "import/csv_import.h"
#include "import_fixture.h"
#include "market/market_fixture.h"
#include "store/globals.h"

namespace {

// Drops what it is told to show and always answers that the load is still on, since the test looks
// only at the series returned.
class TSilentLoad : public ILoadProgress {
 public:
  void Show(TLoadField, const std::string&) override {}
  bool Loading() const override { return true; }
};

constexpr int kCompanies = 320;  // the market figure needs more than 300
// Ascending, as the series are expected back; the index is the day number that Row takes.
const int32_t kDates[] = {20200106, 20200107, 20200108};

struct TSourceRow {
  int32_t Open, Close, Volume;  // thousandths, shares
};

// Different for each company and day, so a mixed-up row shows. Company 123 on day 1 opens at 14562
// and closes at 14562 + 2 * 2 * 13 = 14614. No close is more than 156 from its open, far inside
// the 100 per cent beyond which a line is not counted.
TSourceRow Row(int company, int day) {
  const int32_t open = 10000 + company * 37 + day * 11;
  const int32_t close = open + (company % 9 - 4) * (day + 1) * 13;
  return {open, close, 1000 + company * 7 + day};
}

// The zero padding matters: 10007 must become 10.007, not 10.7. Takes no negative values.
std::string Price(int32_t thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%03d", thousandths / 1000, thousandths % 1000);
  return text;
}

std::string Code(int company) {
  char code[16];
  std::snprintf(code, sizeof code, "T%03d", company);
  return code;
}

TEST(ImportedMarket, TheProgramsReadersGiveTheFiguresOfTheSourceRows) {
  TImportFixture fixture;
  std::string combined = "date,open,high,low,close,volume,Name\n";
  std::string names = "Symbol,Name,Sector\n";
  for (int c = 0; c < kCompanies; ++c) {
    names += Code(c) + ",\"Company " + std::to_string(c) + "\",Tech\n";
    for (int d = 0; d < 3; ++d) {
      const TSourceRow row = Row(c, d);
      const std::string date = std::to_string(kDates[d]);
      // Turns 20200106 into 2020-01-06.
      combined += date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6) + "," +
                  Price(row.Open) + ",0,0," + Price(row.Close) + "," + std::to_string(row.Volume) +
                  "," + Code(c) + "\n";
    }
  }
  TImportOptions options;
  options.NamesFile = fixture.Input("names.csv", names);
  const TImportSummary summary = fixture.Import({fixture.Input("all.csv", combined)}, options);
  ASSERT_EQ(summary.Imported, kCompanies * 3);
  ASSERT_TRUE(summary.NamesWritten);

  TGlobals globals;
  globals.StartDir = fixture.dir.Path();
  globals.DataDir = fixture.Data();
  globals.DataExt = "TXT";
  globals.NamesFile = "NAMES.TXT";
  globals.PeriodFrom = kDates[0];
  globals.PeriodTo = kDates[2];
  TRecordingTrace trace;
  TCurrentDirGuard inStart(fixture.dir.Path());

  // The first company, one from the middle and the last.
  for (int company : {0, 123, kCompanies - 1}) {
    TSilentLoad progress;
    const TCompanyLoad load = LoadCompanySeries(globals, Code(company), progress);
    EXPECT_EQ(load.DaysFound, 3);
    ASSERT_EQ(load.Series.Count(), 3);
    for (int d = 0; d < 3; ++d) {
      const TDayPoint& point = load.Series.At(d);
      const TSourceRow row = Row(company, d);
      // Exact comparison: prices must come back as the same whole thousandths after the trip
      // through decimal text and the day files.
      EXPECT_EQ(point.R1.Value(), row.Open) << company << " day " << d;
      EXPECT_EQ(point.R2.Value(), row.Close);
      EXPECT_EQ(point.R3.Value(), row.Volume);
      EXPECT_EQ(point.R4.Value(), kDates[d]);
    }
  }

  TFakeProgress window;
  const TCollection<TDayPoint> series = UpdateMarket(globals, window).Series;
  ASSERT_EQ(series.Count(), 3);
  for (int d = 0; d < 3; ++d) {
    long double changes = 0, volumes = 0;
    for (int c = 0; c < kCompanies; ++c) {
      const TSourceRow row = Row(c, d);
      // Each change is rounded to a 6-byte real before it is summed, so the expected mean carries
      // the same rounding as the program's reals.
      changes += Real48(static_cast<long double>(row.Close) * (100.0L / row.Open) - 100).Value();
      volumes += row.Volume;
    }
    // In the market's series R1 is the mean change in per cent, not an open price. The mean volume
    // of day 0 is 1000 + 7 * 159.5 = 2116.5, and figures of that size get the wider tolerance.
    EXPECT_NEAR(series.At(d).R1.Value(), changes / kCompanies, 1e-9) << "day " << d;
    EXPECT_NEAR(series.At(d).R3.Value(), volumes / kCompanies, 1e-6) << "day " << d;
  }

  EXPECT_EQ(FindCompanyName(LoadNamesList(globals), "T123"), "Company 123");
}

}  // namespace
