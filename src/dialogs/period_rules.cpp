/*
 * Judges the two dates typed for the chart period. CheckPeriod sends each entry through CheckEntry
 * and then StepOverWeekend under one shared error flag, and fills From and To only when both pass.
 * PeriodErrorText joins the gathered reasons into one text.
 */
#include "dialogs/period_rules.h"

#include "platform/text_util.h"
#include "store/dates.h"

namespace {

constexpr std::size_t kEntryMax = 9;

bool IsWeekend(const std::string& weekdayName) {
  return weekdayName == "Saturday" || weekdayName == "Sunday";
}

// Checks one entry; returns its value, or adds its message and sets error.
int32_t CheckEntry(std::string_view text, const char* name, int32_t oldestDate, int32_t newestDate,
                   TPeriodCheck& check, bool& error) {
  int32_t value = 0;
  const bool converted = ReadPeriodEntry(text, value);
  std::string monthName, weekdayName;
  DateNames(value, monthName, weekdayName);
  const bool isDate = converted && !weekdayName.empty();
  // The range is tested before the calendar: text that is no number gives 0, so with oldestDate
  // above 0 it is reported as exceeding the database. NotADate, set below, still brings the hint
  // about the form.
  if (value < oldestDate || value > newestDate) {
    error = true;
    check.Messages.push_back("\"" + std::string(name) + "\" Date Exceeds Database");
  } else if (!isDate) {
    error = true;
    check.Messages.push_back("\"" + std::string(name) + "\" Date Invalid");
  } else {
    return value;
  }
  if (!isDate) check.NotADate = true;
  return value;
}

}  // namespace

bool ReadPeriodEntry(std::string_view text, int32_t& value) {
  // Characters after the ninth are not looked at: 1997010212 is judged as 199701021.
  return ParseInt32(text.substr(0, kEntryMax), value);
}

int32_t StepOverWeekend(int32_t date) {
  std::string monthName, weekdayName;
  DateNames(date, monthName, weekdayName);
  // 19970104, a Saturday, goes to 19970105 and stops at 19970106, a Monday.
  while (IsWeekend(weekdayName)) {
    ++date;
    DateNames(date, monthName, weekdayName);
  }
  return date;
}

TPeriodCheck CheckPeriod(std::string_view fromText, std::string_view toText, int32_t oldestDate,
                         int32_t newestDate) {
  TPeriodCheck check;
  bool error = false;
  int32_t from = CheckEntry(fromText, "From", oldestDate, newestDate, check, error);
  if (!error) from = StepOverWeekend(from);
  int32_t to = CheckEntry(toText, "To", oldestDate, newestDate, check, error);
  // The flag may still be set by the From entry; To then stays unstepped, which does no harm as
  // neither value is stored.
  if (!error) to = StepOverWeekend(to);
  if (!error) {
    check.Accepted = true;
    check.From = from;
    check.To = to;
  }
  return check;
}

std::string PeriodErrorText(const TPeriodCheck& check) {
  std::string text;
  for (const std::string& message : check.Messages) text += (text.empty() ? "" : "\n") + message;
  if (check.NotADate) text += "\nEnter each date as yyyymmdd, for example 19970102.";
  return text;
}
