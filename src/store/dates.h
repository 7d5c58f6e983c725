// Calendar dates: plain signed 32-bit numbers yyyymmdd (19970101 is
// 1 January 1997; 0 means no date). Year = date / 10000, month =
// (date % 10000) / 100, day = date % 100, all truncating toward zero, so a
// negative number is never a valid date. The calendar is the Gregorian one
// extended back to year 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// For a valid date, its month name ("JANUARY" .. "DECEMBER", February being
// "FEBUARY") and its weekday name ("Saturday", "Sunday", "Monday", "Tuesday",
// "Wednsday", "Thursday", "Friday"); for a number that is no date (month
// outside 1..12, day 0 or beyond the month's length) both texts are empty.
// Callers test validity by asking whether weekdayName is empty.
void DateNames(int32_t date, std::string& monthName, std::string& weekdayName);

// date + 1, where day 32 rolls to the next month's day 1 and month 13 to the
// next year's January 1. Days 29..31 of short months are still produced
// (19970228 gives 19970229); DateNames rejects them.
int32_t NextDateNumber(int32_t date);

// No number below this one is a date (101 is 1 January of year 0).
constexpr int32_t kFirstDateNumber = 101;

// A weekday: DateNames gives a weekday name other than "Saturday" and "Sunday".
bool IsWeekday(int32_t date);

// Steps date by NextDateNumber at least once and on while its weekday name is
// empty, "Saturday" or "Sunday"; before each step, a date beyond bound stops
// the walk. So date ends on the first weekday after the start, or on the first
// number after the start that lies beyond bound (of any kind); a start
// already beyond bound is left unchanged. The numbers below kFirstDateNumber
// are passed over at once, not one by one.
void NextWeekday(int32_t& date, int32_t bound);

// The dates a walk from `from` by NextWeekday takes while it stays within
// `to` (from itself first, whatever its kind), at most maxDays of them: the
// plan a read-ahead follows ahead of the walk.
std::vector<int32_t> WeekdayPlan(int32_t from, int32_t to, std::size_t maxDays);
