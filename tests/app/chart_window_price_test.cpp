// The upper chart's price commands on the real main window, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <cmath>
#include <memory>

#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "support/temp_dir.h"

namespace {

class ChartPriceTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TChartWindow>(globals);
    // 120 days climbing tenfold, from 1 to 10 dollars.
    int32_t date = 19970303;
    for (int i = 0; i < 120; ++i) {
      const long double close = 1000 * std::pow(10.0L, i / 119.0L);
      window->Company.Series.Insert(
          std::make_shared<TDayPoint>(close * 0.99L, close, 1000 + i, date));
      date = date % 100 >= 28 ? (date / 100 + 1) * 100 + 1 : date + 1;
    }
    window->Company.Shown = true;
    window->InvalidateCharts();
    window->Chart()->SetDayWidth(5);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override { window.reset(); }

  QImage Drawn() const { return window->Chart()->Picture().toImage(); }

  TTempDir dir;
  TCurrentDirGuard inside{dir.Path()};
  TGlobals globals;
  std::unique_ptr<TChartWindow> window;
};

TEST_F(ChartPriceTest, LogarithmicPricesRedrawsTheUpperChartAndTheSessionKeepsIt) {
  const QImage linear = Drawn();
  QAction* log = window->CommandAction(TChartWindow::kCmLogPrices);
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isCheckable());
  EXPECT_FALSE(log->isChecked());
  log->trigger();
  EXPECT_TRUE(window->Chart()->LogPrices());
  QApplication::processEvents();
  EXPECT_NE(Drawn(), linear);
  log->trigger();
  EXPECT_FALSE(window->Chart()->LogPrices());
  QApplication::processEvents();
  EXPECT_EQ(Drawn(), linear);

  // A session that kept the log scale brings it back, menu check included,
  // and takes it up again from the window.
  TSessionRead read;
  read.Session.LogPrices = true;
  TSessionKeeper keeper(*window, read, false);
  EXPECT_TRUE(window->Chart()->LogPrices());
  EXPECT_TRUE(log->isChecked());
  EXPECT_TRUE(keeper.Current().LogPrices);
  log->trigger();
  EXPECT_FALSE(keeper.Current().LogPrices);
}

}  // namespace
