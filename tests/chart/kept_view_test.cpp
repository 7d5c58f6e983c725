#include "chart/kept_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ten weekdays from Monday 3 March 1997.
TSeries TwoWeeks() {
  TSeries series{200, 20};
  for (int32_t date : {19970303, 19970304, 19970305, 19970306, 19970307, 19970310, 19970311,
                       19970312, 19970313, 19970314})
    series.Insert(std::make_shared<TDayPoint>(0, 0, 0, date));
  return series;
}

// A window of 100 pixels at 20 a day shows five days.
TEST(KeptViewTest, TheNewestDayInViewAndBackGiveTheSamePosition) {
  const TSeries series = TwoWeeks();
  struct TCase {
    int32_t position, newest;
  };
  for (const TCase c : {TCase{0, 19970307}, TCase{3, 19970312}, TCase{5, 19970314}}) {
    EXPECT_EQ(NewestDayInView(series, c.position, 100, 20), c.newest);
    EXPECT_EQ(PositionForNewestDay(series, c.newest, 100, 20), c.position);
  }
}

TEST(KeptViewTest, ADayNoLongerInTheSeriesTakesTheNearestBeforeIt) {
  const TSeries series = TwoWeeks();
  // The weekend before the second week: the Friday at the right edge.
  EXPECT_EQ(PositionForNewestDay(series, 19970309, 100, 20), 0);
  EXPECT_EQ(PositionForNewestDay(series, 19970311, 100, 20), 2);
  // Beyond the series: its end, as far as the scroll range goes.
  EXPECT_EQ(PositionForNewestDay(series, 20001231, 100, 20), 5);
  // Before the series, or every day in the window: the start.
  EXPECT_EQ(PositionForNewestDay(series, 19960101, 100, 20), 0);
  EXPECT_EQ(PositionForNewestDay(series, 19970314, 400, 20), 0);
  // An empty series has no newest day.
  EXPECT_EQ(NewestDayInView(TSeries{200, 20}, 0, 100, 20), 0);
  // The window shows fewer days than the series ends after: the last one.
  EXPECT_EQ(NewestDayInView(series, 8, 100, 20), 19970314);
}

}  // namespace
