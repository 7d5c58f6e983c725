// What the chart period dialog does with the two dates the user typed: read
// each entry, check it against the database and the calendar, step a date
// that falls on a weekend forward, and say which messages to show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPeriodErrorCaption = "Period Error";

// An entry is judged by its first nine characters, read as a signed decimal
// 32-bit number. Returns false (value 0) when they are no such number.
bool ReadPeriodEntry(std::string_view text, int32_t& value);

// Moves a Saturday or Sunday forward by plain +1 steps until the weekday name
// is anything else, which may be the empty name of a number past the end of
// a month: 19970531 (a Saturday) becomes 19970532. Other values stay.
int32_t StepOverWeekend(int32_t date);

struct TPeriodCheck {
  // Both entries passed; From and To are then the values to store.
  bool Accepted = false;
  int32_t From = 0;
  int32_t To = 0;
  // The reasons, one for each failed entry: the From entry's first, then
  // the To entry's (both are checked).
  std::vector<std::string> Messages;
  // A failed entry is no date at all (a typing slip, not a day out of range).
  bool NotADate = false;
};

// The text of the one "Period Error" box: the reasons, a line each, and the
// form of a date when an entry is none.
std::string PeriodErrorText(const TPeriodCheck& check);

// Checks both entries against the database bounds (OldestDate, NewestDate)
// and the calendar. From need not be at or before To, and the values after
// the weekend step are not checked again.
TPeriodCheck CheckPeriod(std::string_view fromText, std::string_view toText, int32_t oldestDate,
                         int32_t newestDate);
