/*
 * Formats a date number as day, short month and year, leaving the validity test to DateNames.
 */
#include "store/date_text.h"

#include <array>

#include "store/dates.h"

std::string ReadableDate(int32_t date) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string monthName, weekdayName;
  DateNames(date, monthName, weekdayName);
  // This return also guards the index below: a weekday name is given only for months 1 to 12.
  if (weekdayName.empty()) return std::to_string(date);
  return std::to_string(date % 100) + " " +
         kMonths[static_cast<std::size_t>(date / 100 % 100 - 1)] + " " +
         std::to_string(date / 10000);
}
