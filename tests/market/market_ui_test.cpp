// The market window and the Market command on the real windows, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/chart_window.h"
#include "app/globals.h"
#include "app/settings.h"
#include "market/market_fixture.h"
#include "market/market_window.h"
#include "platform/trace.h"
#include "support/temp_dir.h"

namespace {

// Trace lines that dispatch pending events, as the console does; the test's
// action runs first, as a click arriving during that write would.
class TDispatchingTrace : public TActingTrace {
 public:
  // The base gets a lambda that reaches OnLine through this. OnLine is constructed only after the
  // base, so no line may be traced before construction is over. With OnLine empty, events are
  // still dispatched.
  TDispatchingTrace()
      : TActingTrace([this](const std::string& line) {
          if (OnLine) OnLine(line);
          QCoreApplication::processEvents();
        }) {}
  std::function<void(const std::string&)> OnLine;
};

QLabel* LabelWithText(QWidget* parent, const QString& text) {
  for (QLabel* label : parent->findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// window is declared after parent, so it is destroyed first, while the parent it points to still
// exists. SetUp shows the parent because a child widget reports isVisible() only when its
// ancestors are visible too.
class MarketWindow : public testing::Test {
 protected:
  void SetUp() override {
    parent.resize(800, 600);
    parent.show();
  }
  QWidget parent;
  TMarketWindow window{&parent, "Update Averages.QV"};
};

TEST_F(MarketWindow, IsAnIconThatRestoresToItsControlsAndStopDestroysIt) {
  EXPECT_FALSE(window.Running());
  ASSERT_TRUE(window.Create());
  EXPECT_TRUE(window.Running());

  TMarketFrame* frame = window.Window();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), &parent);
  EXPECT_EQ(frame->objectName(), "Market_av_Window");
  EXPECT_FALSE(frame->windowIcon().pixmap(32, 32).isNull());  // the program's icon
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->IsIconic());
  EXPECT_EQ(frame->pos(), QPoint(1, 2));
  EXPECT_LT(frame->width(), 300);
  EXPECT_FALSE(window.StopButton()->isVisible());

  QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_EQ(frame->geometry(), QRect(1, 2, 300, 150));
  QWidget* client = frame->Client();
  QLabel* finding = LabelWithText(client, "Finding Average for -");
  ASSERT_NE(finding, nullptr);
  EXPECT_EQ(finding->geometry(), QRect(10, 30, 200, 20));
  EXPECT_EQ(window.StatusText()->text(), ">");
  EXPECT_EQ(window.StatusText()->geometry(), QRect(200, 30, 100, 20));
  QPushButton* stop = window.StopButton();
  EXPECT_EQ(stop->text(), "Stop");
  EXPECT_EQ(stop->geometry(), QRect(100, 90, 100, 30));
  EXPECT_TRUE(stop->isDefault() && stop->isVisible());

  window.SetStatus("19970103.TXT");
  EXPECT_EQ(window.StatusText()->text(), "19970103.TXT");

  // QPointer turns null when the frame is deleted, so the checks below never touch freed memory.
  QPointer<TMarketFrame> watched(frame);
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_FALSE(window.Running());
  EXPECT_EQ(window.Window(), nullptr);
  EXPECT_TRUE(watched.isNull() || !watched->isVisible());
  window.SetStatus("no window to show this");  // must not touch the destroyed window
  // A deferred deletion happens only when its event is delivered. No event loop runs here, so the
  // event is sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

TEST_F(MarketWindow, ItsMinimiseBoxTurnsItBackIntoTheIcon) {
  ASSERT_TRUE(window.Create());
  TMarketFrame* frame = window.Window();
  frame->Restore();
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 6, 6));
  EXPECT_TRUE(frame->IsIconic());
  EXPECT_FALSE(window.StopButton()->isVisible());
  EXPECT_TRUE(window.Running());
}

class MarketCommand : public testing::Test {
 protected:
  void SetUp() override {
    start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    // The volumes run from 1000 to 1399, so their average is (1000 + 1399) / 2 = 1199.5; the
    // second day has 1000 throughout. Open 2 to close 3 is +50 %, 2 to 1 is -50 %.
    start.Write("data/19970103.TXT", DayFile(19970103, 400, "2", "3", 1000, 1));
    start.Write("data/19970106.TXT", DayFile(19970106, 301, "2", "1", 1000));
    // ReadSettings gets no path, so the directory that holds qv.dat must be current before it is
    // called.
    inside = std::make_unique<TCurrentDirGuard>(start.Path());
    ReadSettings(globals);  // the period 19970103..19970106
    window = std::make_unique<TChartWindow>(globals);
    window->SetupWindow();
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The window goes while its directory is still current, and the guard goes before the
    // temporary directory is removed.
    window.reset();
    inside.reset();
  }

  int MarketFrames() const {
    // Frames waiting for deletion are still children of the client, so they are flushed before the
    // count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(window->Client()->findChildren<TMarketFrame*>().size());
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
  trace.OnLine = [&](const std::string& line) {
    // "g" is traced once for each date walked. 19970103 is a Friday and 19970106 the next Monday,
    // so two are expected.
    if (line != "g") return;
    ++days;
    EXPECT_FALSE(window->IsCommandEnabled(TChartWindow::kCmMarket));
    EXPECT_TRUE(window->MarketBusy);
    EXPECT_FALSE(window->MarketShown);
    ASSERT_NE(window->MarketWin, nullptr);
    EXPECT_TRUE(window->MarketWin->Running());
    ASSERT_NE(window->MarketWin->Window(), nullptr);
    EXPECT_EQ(window->MarketWin->Window()->parentWidget(), window->Client());
  };
  // trigger() returns only when the whole update is over, so the state during the run can be
  // checked only from OnLine above.
  window->CommandAction(TChartWindow::kCmMarket)->trigger();

  EXPECT_EQ(days, 2);
  EXPECT_TRUE(window->IsCommandEnabled(TChartWindow::kCmMarket));
  EXPECT_FALSE(window->MarketBusy);
  EXPECT_TRUE(window->MarketShown);
  EXPECT_EQ(window->MarketWin, nullptr);
  EXPECT_EQ(MarketFrames(), 0);
  EXPECT_EQ(window->MarketSeries.Count(), 2);
  EXPECT_EQ(start.Read("Averages.QV"),
            CacheBytes({{50, 50, 1199.5L, 19970103}, {-50, -50, 1000, 19970106}}));
  EXPECT_EQ(trace.Lines.back(), "Creating Averages.QV, Result=0");
}

TEST_F(MarketCommand, StopPressedDuringADayEndsTheUpdateAndShowsTheDaysDone) {
  int lines = 0;
  TDispatchingTrace trace;
  trace.OnLine = [&](const std::string& line) {
    // The counter moves only on lines that start with this date and two spaces, because || stops
    // at the first true test. The 350th of them is company C0349, with 50 of the 400 lines still
    // to come.
    if (line.rfind("19970103  ", 0) != 0 || ++lines != 350) return;
    TMarketFrame* frame = window->MarketWin->Window();
    // The button is hidden while the window is an icon, so the window is restored before the
    // click.
    frame->Restore();
    QTest::mouseClick(window->MarketWin->StopButton(), Qt::LeftButton);
  };
  window->CommandAction(TChartWindow::kCmMarket)->trigger();

  EXPECT_EQ(window->MarketSeries.Count(), 1);
  EXPECT_EQ(start.Read("Averages.QV"), CacheBytes({{50, 50, 1174.5L, 19970103}}));
  EXPECT_TRUE(window->MarketShown && !window->MarketBusy);
  EXPECT_TRUE(window->IsCommandEnabled(TChartWindow::kCmMarket));
  EXPECT_EQ(window->MarketWin, nullptr);
  EXPECT_EQ(MarketFrames(), 0);
}

}  // namespace
