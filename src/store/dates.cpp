#include "store/dates.h"

#include <algorithm>

namespace {
// The month table; the L columns say whether the leap value is added.
struct TMonth {
  const char* Name;
  int16_t Length;
  int16_t LengthL;
  int16_t Shift;  // days of the year before the month's first day, mod 7
  int16_t ShiftL;
};

constexpr TMonth kMonths[12] = {
    {"JANUARY", 31, 0, 0, 0}, {"FEBUARY", 28, 1, 3, 0},  {"MARCH", 31, 0, 3, 1},
    {"APRIL", 30, 0, 6, 1},   {"MAY", 31, 0, 1, 1},      {"JUNE", 30, 0, 4, 1},
    {"JULY", 31, 0, 6, 1},    {"AUGUST", 31, 0, 2, 1},   {"SEPTEMBER", 30, 0, 5, 1},
    {"OCTOBER", 31, 0, 0, 1}, {"NOVEMBER", 30, 0, 3, 1}, {"DECEMBER", 31, 0, 5, 1},
};

// Index 0 is Saturday: the weekday index of a day is counted from that.
constexpr const char* kWeekdays[7] = {"Saturday", "Sunday",   "Monday", "Tuesday",
                                      "Wednsday", "Thursday", "Friday"};
}  // namespace

void DateNames(int32_t date, std::string& monthName, std::string& weekdayName) {
  monthName.clear();
  weekdayName.clear();

  const int32_t year = date / 10000;
  const auto a = static_cast<int16_t>(year % 400);
  const auto b = static_cast<int16_t>(year % 100);
  const auto c4 = static_cast<int16_t>(year % 4);
  const int leap = (a == 0 || (c4 == 0 && b > 0)) ? 1 : 0;
  const int k = a <= 100 ? 0 : a <= 200 ? 1 : a <= 300 ? 2 : 3;
  // The weekday index of 31 December of the year before.
  const int base = a == 0 ? 6 : a + (a - 1) / 4 - k;
  const int yearBase = base % 7;

  const int32_t month = (date % 10000) / 100;
  if (month < 1 || month > 12) return;
  const TMonth& m = kMonths[month - 1];
  const int length = m.Length + m.LengthL * leap;
  const int shift = m.Shift + m.ShiftL * leap;
  const int monthBase = (yearBase + shift) % 7;

  const int32_t day = date % 100;
  if (day > length || day == 0) return;
  const int weekday = ((day % 7) + monthBase) % 7;
  weekdayName = kWeekdays[weekday];
  monthName = m.Name;
}

int32_t NextDateNumber(int32_t date) {
  // Worked in 64 bits and wrapped to 32 like the stored integer, so the
  // largest numbers step without undefined overflow.
  int64_t next = int64_t{date} + 1;
  next = static_cast<int32_t>(next);
  if (next % 100 > 31) next = static_cast<int32_t>((next / 100) * 100 + 101);
  if (next % 10000 > 1300) next = static_cast<int32_t>((next / 10000) * 10000 + 10101);
  return static_cast<int32_t>(next);
}

bool IsWeekday(int32_t date) {
  std::string month;
  std::string weekday;
  DateNames(date, month, weekday);
  return !weekday.empty() && weekday != "Saturday" && weekday != "Sunday";
}

void NextWeekday(int32_t& date, int32_t bound) {
  // From a negative number the steps below would be thousands of millions,
  // none of which reaches a date: go straight to the last of them that the
  // bound lets the walk take. (From 31 the next number rolls over to 101.)
  constexpr int32_t kLastBeforeDates = 31;
  if (date < kLastBeforeDates && bound >= date) date = std::min(bound, kLastBeforeDates);
  std::string month;
  std::string name;
  while (name.empty() || name == "Saturday" || name == "Sunday") {
    if (date > bound) return;
    date = NextDateNumber(date);
    DateNames(date, month, name);
  }
}

std::vector<int32_t> WeekdayPlan(int32_t from, int32_t to, std::size_t maxDays) {
  std::vector<int32_t> dates;
  for (int32_t date = from; date <= to && dates.size() < maxDays; NextWeekday(date, to))
    dates.push_back(date);
  return dates;
}
