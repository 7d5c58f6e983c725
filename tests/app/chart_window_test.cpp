#include "app/chart_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "market/market_fixture.h"
#include "platform/dir_services.h"
#include "platform/trace.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/modal_driver.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> MenuTexts(QMenuBar* bar) {
  std::vector<std::string> texts;
  for (QAction* top : bar->actions()) {
    std::string entry = top->text().toStdString();
    if (QMenu* menu = top->menu()) {
      entry += ":";
      for (QAction* item : menu->actions())
        entry += " " + item->text().toStdString() + "=" + std::to_string(item->data().toInt());
    } else {
      entry += "=" + std::to_string(top->data().toInt());
    }
    texts.push_back(entry);
  }
  return texts;
}

TEST(ChartWindow, StartsMaximisedWithItsMenuAndWritesSettingsOnClose) {
  TTempDir start;
  start.Write("data/19960102.TXT", "");
  start.Write("data/19970630.TXT", "");
  start.Write("qv.dat", "19960105\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  ReadSettings(g);
  {
    TChartWindow window(g);
    window.SetupWindow();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle().toStdString(), "Quorvel 1.0");
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    // The documented menus, then ours.
    EXPECT_EQ(MenuTexts(window.menuBar()),
              (std::vector<std::string>{"&Chart: &New=101 Market=106",
                                        "&Setup: Period=104 Data Files=102", "&Help=105",
                                        "&View: Axis &Labels=201 C&rosshair=202 =0 &Save "
                                        "Picture...=203 &Copy Picture=204 =0 &Print...=205 "
                                        "Print to P&DF...=206"}));
    EXPECT_EQ(window.Client()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.HorzScrollBar()->isVisible());
    EXPECT_EQ(g.StartDir, start.Path());
    EXPECT_EQ(window.DayWidth, 10);
    EXPECT_EQ(window.Scroller.XUnit, 10);
    // No days: nothing to scroll to (the paint fitted the range to them).
    EXPECT_EQ(window.Scroller.XRange, 0);
    EXPECT_FALSE(window.CompanyShown || window.MarketShown || window.MarketBusy || window.ZoomBusy);
    EXPECT_TRUE(window.IsCommandEnabled(TChartWindow::kCmMarket));
    window.close();
  }
  EXPECT_EQ(start.Read("qv.dat"),
            "19960105\r\n19970630\r\n19970630\r\n19960102\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
}

// A command that fails inside (here the market update, out of memory at its
// first day) ends with a message; the program goes on, and the command runs
// again.
TEST(ChartWindow, ACommandThatFailsEndsWithAMessageAndTheProgramGoesOn) {
  TTempDir start;
  for (const char* day : {"data/19970102.TXT", "data/19970103.TXT"}) start.Write(day, "");
  start.Write("qv.dat", "19970102\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  ReadSettings(g);
  TChartWindow window(g);
  window.SetupWindow();
  window.show();
  bool fail = true;
  TRecordingTrace trace([&](const std::string& line) {
    if (line == "g" && fail) throw std::bad_alloc();
  });
  TModalDriver driver;
  window.CommandAction(TChartWindow::kCmMarket)->trigger();
  EXPECT_EQ(driver.Messages,
            (std::vector<std::string>{
                "Out of Memory|There is not enough memory to complete the command."}));
  EXPECT_FALSE(window.MarketBusy || window.MarketShown);
  EXPECT_TRUE(window.IsCommandEnabled(TChartWindow::kCmMarket));
  EXPECT_EQ(window.MarketWin, nullptr);
  EXPECT_EQ(CurrentDir(), start.Path());

  fail = false;
  window.CommandAction(TChartWindow::kCmMarket)->trigger();
  EXPECT_TRUE(window.MarketShown);
  EXPECT_EQ(window.MarketSeries.Count(), 2);
  EXPECT_EQ(driver.Messages.size(), 1u);
  window.close();
}

}  // namespace
