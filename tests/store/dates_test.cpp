#include "store/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <vector>

namespace {
namespace chr = std::chrono;

// The program's names, indexed by the standard library's numbering
// (months 1..12, weekdays 0 = Sunday).
const char* const kMonthNames[13] = {"",        "JANUARY",  "FEBUARY", "MARCH",  "APRIL",
                                     "MAY",     "JUNE",     "JULY",    "AUGUST", "SEPTEMBER",
                                     "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednsday",
                                      "Thursday", "Friday", "Saturday"};

int32_t DateNumber(const chr::year_month_day& ymd) {
  return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
         static_cast<int>(unsigned(ymd.day()));
}

struct TNames {
  std::string Month, Weekday;
};
TNames Names(int32_t date) {
  TNames n{"junk", "junk"};  // both texts must be overwritten
  DateNames(date, n.Month, n.Weekday);
  return n;
}

TEST(DateNamesTest, Examples) {
  struct Case {
    int32_t date;
    const char* month;
    const char* weekday;
  };
  const Case cases[] = {
      {19970101, "JANUARY", "Wednsday"}, {20000101, "JANUARY", "Saturday"},
      {19991231, "DECEMBER", "Friday"},  {20000229, "FEBUARY", "Tuesday"},
      {19960229, "FEBUARY", "Thursday"}, {101, "JANUARY", "Saturday"},
      {19970915, "SEPTEMBER", "Monday"},
  };
  for (const auto& c : cases) {
    const TNames n = Names(c.date);
    EXPECT_EQ(n.Month, c.month) << c.date;
    EXPECT_EQ(n.Weekday, c.weekday) << c.date;
  }
}

TEST(DateNamesTest, InvalidNumbersGiveEmptyTexts) {
  const int32_t cases[] = {0,        -1,       -19970101, INT32_MIN, INT32_MAX,
                           19970001, 19971301, 19970100,  19970132,  19970431,
                           19970229, 19000229, 21000229,  99,        19979999};
  for (int32_t date : cases) {
    const TNames n = Names(date);
    EXPECT_EQ(n.Month, "") << date;
    EXPECT_EQ(n.Weekday, "") << date;
  }
}

TEST(DateNamesTest, EveryDayOfTheYears0To9999MatchesTheGregorianCalendar) {
  const chr::sys_days first = chr::year{0} / chr::January / 1;
  const chr::sys_days last = chr::year{9999} / chr::December / 31;
  for (chr::sys_days d = first; d <= last; d += chr::days{1}) {
    const chr::year_month_day ymd(d);
    const int32_t date = DateNumber(ymd);
    const TNames n = Names(date);
    ASSERT_EQ(n.Month, kMonthNames[unsigned(ymd.month())]) << date;
    ASSERT_EQ(n.Weekday, kWeekdayNames[chr::weekday(d).c_encoding()]) << date;
  }
}

TEST(DateNamesTest, NoOtherNumberIsValid) {
  // Every number of a whole 400-year cycle (with its three non-leap
  // centuries) and of the first years is valid exactly when it is a day.
  std::vector<int> years;
  for (int y = 1600; y < 2000; ++y) years.push_back(y);
  for (int y = 0; y < 8; ++y) years.push_back(y);
  for (int y : years) {
    for (int md = 0; md < 10000; ++md) {
      const int32_t date = y * 10000 + md;
      const chr::year_month_day ymd{chr::year{y}, chr::month{unsigned(md / 100)},
                                    chr::day{unsigned(md % 100)}};
      ASSERT_EQ(!Names(date).Weekday.empty(), ymd.ok()) << date;
    }
  }
}

TEST(NextDateNumberTest, RollsOverMonthsAndYears) {
  const std::pair<int32_t, int32_t> cases[] = {
      {19970131, 19970201}, {19970130, 19970131}, {19971231, 19980101}, {19970228, 19970229},
      {19970229, 19970230}, {19970231, 19970301}, {19991231, 20000101}, {INT32_MAX, INT32_MIN},
  };
  for (auto [date, next] : cases) EXPECT_EQ(NextDateNumber(date), next) << date;
}

TEST(NextWeekdayTest, StepsAndStopsBeyondTheBound) {
  struct Case {
    int32_t start, bound, end;
  };
  const Case cases[] = {
      {19970328, 19970331, 19970331},  // Friday to Monday
      {19970328, 19970328, 19970329},  // a Saturday beyond the bound
      {19970131, 19970228, 19970203},  // past the weekend of 1 and 2 February
      {19970228, 19970303, 19970303},  // past 29..31 February and a weekend
      {19970228, 19970228, 19970229},  // an invalid number beyond the bound
      {19971231, 19980102, 19980101},
      {19970401, 19970331, 19970401},  // already beyond: unchanged
      // Below the first date no number is one; they are passed over at once.
      {INT32_MIN, 19970103, 103},  // 1 January of year 0 is a Saturday
      {INT32_MIN, 50, 101},        // 31 is followed by 101
      {INT32_MIN, 99, 101},
      {INT32_MIN, 20, 21},
      {-5, -10, -5},
      {INT32_MIN, INT32_MIN, INT32_MIN + 1},
  };
  for (const auto& c : cases) {
    int32_t date = c.start;
    NextWeekday(date, c.bound);
    EXPECT_EQ(date, c.end) << c.start << " " << c.bound;
  }
}

TEST(NextWeekdayTest, PeriodWalkVisitsTheStartAndThenEveryWeekday) {
  // The callers' walk (and the read-ahead's plan of it): the first date
  // whatever its weekday, then each weekday up to the bound.
  const int32_t from = 19951230;  // a Saturday
  const int32_t to = 20010105;
  std::vector<int32_t> visited;
  for (int32_t d = from; d <= to; NextWeekday(d, to)) visited.push_back(d);
  EXPECT_EQ(WeekdayPlan(from, to, visited.size() + 1), visited);
  EXPECT_EQ(WeekdayPlan(from, to, 3), std::vector<int32_t>(visited.begin(), visited.begin() + 3));
  EXPECT_EQ(WeekdayPlan(to + 1, to, 3), std::vector<int32_t>{});

  std::vector<int32_t> expected{from};
  const chr::sys_days first = chr::year{1995} / chr::December / 31;
  const chr::sys_days last = chr::year{2001} / chr::January / 5;
  for (chr::sys_days d = first; d <= last; d += chr::days{1}) {
    const unsigned wd = chr::weekday(d).c_encoding();
    if (wd != 0 && wd != 6) expected.push_back(DateNumber(chr::year_month_day(d)));
  }
  EXPECT_EQ(visited, expected);
  for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_TRUE(IsWeekday(expected[i]));
  EXPECT_FALSE(IsWeekday(from));
  EXPECT_FALSE(IsWeekday(19970229));
  EXPECT_FALSE(IsWeekday(19970105));  // a Sunday
}
}  // namespace
