/*
 * Checks that a number in the form yyyymmdd becomes readable text when it is a calendar day, and
 * otherwise comes back as its own digits.
 */
#include "store/date_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ReadableDate, NamesDayMonthAndYearAndKeepsANonDateAsItsDigits) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {19970102, "2 Jan 1997"},
      {20041231, "31 Dec 2004"},
      {20000229, "29 Feb 2000"},
      {19970230, "19970230"},
      {0, "0"},
      {99999999, "99999999"},
  };
  for (const auto& [date, text] : cases) EXPECT_EQ(ReadableDate(date), text) << date;
}

}  // namespace
