// The Market command on the real windows, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "chart/mouse_window.h"
#include "market/market_fixture.h"
#include "market/market_window.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/dispatching_trace.h"
#include "support/modal_driver.h"
#include "support/read_faults.h"
#include "support/temp_dir.h"

namespace {

// Starts each test with a shown window and a period of two days, 19970103 and 19970106, without an
// averages cache.
class MarketCommand : public testing::Test {
 protected:
  void SetUp() override {
    start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    start.Write("data/19970103.TXT", DayFile(19970103, 400, "2", "3", 1000, 1));
    start.Write("data/19970106.TXT", DayFile(19970106, 301, "2", "1", 1000));
    inside = std::make_unique<TCurrentDirGuard>(start.Path());
    // Needs qv.dat and the day files written and their directory current, so it comes after all
    // three.
    ReadSettings(globals);  // the period 19970103..19970106
    window = std::make_unique<TChartWindow>(globals);
    window->SetupWindow();
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first, while the start-up directory is still the current one.
    window.reset();
    inside.reset();
  }

  int MarketFrames() const {
    // A widget released with deleteLater stays a child until its deferred delete is delivered.
    // Delivering those first keeps a frame that is already closed from being counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(window->Chart()->Area()->findChildren<TMarketFrame*>().size());
  }

  TTempDir start;
  std::unique_ptr<TCurrentDirGuard> inside;
  TGlobals globals;
  std::unique_ptr<TChartWindow> window;
};

TEST_F(MarketCommand, GraysItsMenuItemWhileItRunsAndWritesTheCache) {
  ASSERT_EQ(globals.PeriodFrom, 19970103);
  ASSERT_EQ(globals.PeriodTo, 19970106);
  int days = 0;
  TDispatchingTrace trace;
  // Called from inside the running command, at each trace line. This is where the busy state can
  // be seen, because MarketWin is null again when the trigger returns.
  trace.OnLine = [&](const std::string& line) {
    if (line != "g") return;
    ++days;
    EXPECT_FALSE(window->IsCommandEnabled(TChartWindow::kCmMarket));
    EXPECT_TRUE(window->MarketBusy);
    EXPECT_FALSE(window->MarketShown);
    ASSERT_NE(window->MarketWin, nullptr);
    EXPECT_TRUE(window->MarketWin->Running());
    ASSERT_NE(window->MarketWin->Window(), nullptr);
    EXPECT_EQ(window->MarketWin->Window()->parentWidget(), window->Chart()->Area());
    EXPECT_EQ(window->MarketWin->Window()->Caption().toStdString(), "Update Averages.QV");
  };
  window->Chart()->TrackMouse(1);  // the pointer over day 0
  window->CommandAction(TChartWindow::kCmMarket)->trigger();

  // The line "g" comes once for each day, so 2 also proves that the checks above were run.
  EXPECT_EQ(days, 2);
  EXPECT_TRUE(window->IsCommandEnabled(TChartWindow::kCmMarket));
  EXPECT_FALSE(window->MarketBusy);
  EXPECT_TRUE(window->MarketShown);
  EXPECT_EQ(window->MarketWin, nullptr);
  EXPECT_EQ(MarketFrames(), 0);
  EXPECT_EQ(window->MarketSeries.Count(), 2);
  // The first day goes from 2 to 3, which is +50 %, and the second from 2 to 1, which is -50 %.
  // The third figure of the first day is the mean of 400 values rising by one from 1000: 1000 +
  // 399 / 2 = 1199.5.
  EXPECT_EQ(start.Read("Averages.QV"),
            CacheBytes({{50, 50, 1199.5L, 19970103}, {-50, -50, 1000, 19970106}}));
  EXPECT_EQ(trace.Lines.back(), "Creating Averages.QV, Result=0");
  // The strip shows the new figures of the day under the pointer at once.
  ASSERT_NE(window->Chart()->Strip(), nullptr);
  EXPECT_EQ(window->Chart()->Strip()->MarketStatic->text().toStdString(), "+ 50.0 %");
}

TEST_F(MarketCommand, TheMarketAloneOpensFittedOnItsNewestDaysLikeNew) {
  TChartPane& chart = *window->Chart();
  // A width set beforehand, which the command has to replace with the fitted one.
  chart.SetDayWidth(10);
  window->CommandAction(TChartWindow::kCmMarket)->trigger();
  ASSERT_TRUE(window->MarketShown);
  ASSERT_EQ(window->MarketSeries.Count(), 2);
  // Two days across the window, at most 200 pixels each, and the view at
  // its end.
  const int16_t width = std::min(200, chart.Area()->width() / 2);
  EXPECT_EQ(chart.DayWidth(), width);
  EXPECT_EQ(chart.Scroller().XUnit, width);
  EXPECT_EQ(chart.Scroller().XPos, chart.Scroller().XRange);

  // Beside a company the market keeps the view New gave it.
  window->Company.Shown = true;
  // With a company shown, this width must come through the command unchanged.
  chart.SetDayWidth(7);
  window->CommandAction(TChartWindow::kCmMarket)->trigger();
  EXPECT_EQ(chart.DayWidth(), 7);
}

TEST_F(MarketCommand, StopPressedDuringADayEndsTheUpdateAndShowsTheDaysDone) {
  int lines = 0;
  TDispatchingTrace trace;
  trace.OnLine = [&](const std::string& line) {
    // Only lines of the first day are counted, since the || skips the increment for others, and
    // the click comes at the 350th alone. That day has 400 entries, so Stop falls in the middle of
    // it.
    if (line.rfind("19970103  ", 0) != 0 || ++lines != 350) return;
    TMarketFrame* frame = window->MarketWin->Window();
    frame->Restore();
    QTest::mouseClick(window->MarketWin->StopButton(), Qt::LeftButton);
  };
  window->CommandAction(TChartWindow::kCmMarket)->trigger();

  // The day that Stop cut short is neither charted nor cached.
  EXPECT_EQ(window->MarketSeries.Count(), 0);
  EXPECT_EQ(start.Read("Averages.QV"), CacheBytes({}));
  EXPECT_TRUE(window->MarketShown && !window->MarketBusy);
  EXPECT_TRUE(window->IsCommandEnabled(TChartWindow::kCmMarket));
  EXPECT_EQ(window->MarketWin, nullptr);
  EXPECT_EQ(MarketFrames(), 0);
}

// A cache and a day file that fail to read: the update runs without the
// cache and leaves it as it was, and the user is told of both.
TEST_F(MarketCommand, FilesThatFailToReadAreReportedAndTheCacheIsKept) {
  // The cached day lies before the period, so its entry can be told from those an update adds.
  const std::string cached = CacheBytes({{1, 1, 5, 19960102}});
  start.Write("Averages.QV", cached);
  std::vector<std::string> messages;
  {
    // The fault is confined to this block: the cache can be read again for the comparison below
    // and for the second update.
    TReadFault cacheFault(start.File("Averages.QV"), 0);
    TModalDriver driver;
    window->CommandAction(TChartWindow::kCmMarket)->trigger();
    messages = driver.Messages;
  }
  EXPECT_EQ(start.Read("Averages.QV"), cached);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Averages Not Read|" + start.File("Averages.QV") +
                             "\nThis file could not be read. It is left as it was, and the "
                             "market figures of this update were not saved to it.");

  {
    // Now the cache can be read, and one of the two day files fails instead.
    TReadFault dayFault(start.File("data/19970103.TXT"), 1000);
    TModalDriver driver;
    window->CommandAction(TChartWindow::kCmMarket)->trigger();
    messages = driver.Messages;
  }
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Day Files Not Read|19970103.TXT\nThese day files could not be read "
                          "to their end. Their days have no market figures and are read again "
                          "at the next Market command."});
  // The old entry is kept and 19970106 is added. The day that failed has no entry, which is why
  // the next Market reads it again.
  EXPECT_EQ(start.Read("Averages.QV"),
            CacheBytes({{1, 1, 5, 19960102}, {-50, -50, 1000, 19970106}}));
}

}  // namespace
