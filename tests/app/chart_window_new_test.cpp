// The New command on the real windows, offscreen.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <new>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "chart/mouse_window.h"
#include "chart/readout_text.h"
#include "company/code_dialog.h"
#include "company/load_dialog.h"
#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "resources/code_dialog_template.h"
#include "resources/setup_dialog_template.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/company_week.h"
#include "support/dispatching_trace.h"
#include "support/modal_driver.h"
#include "support/started_window.h"
#include "support/temp_dir.h"

namespace {

class NewCommandTest : public testing::Test {
 protected:
  NewCommandTest() {
    WriteWeek(start);
    start.Write("qv.dat", "19970303\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    ReadSettings(g);
    window = std::make_unique<TChartWindow>(g);
    window->SetupWindow();
    window->show();
    QApplication::processEvents();
  }

  // The step that picks code from New's list (or cancels) and presses OK.
  static TModalDriver::TStep Pick(const std::string& code) {
    return [code](QWidget* modal) {
      auto* dialog = qobject_cast<TCodeDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      if (code.empty()) {
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdCancel)), Qt::LeftButton);
        return;
      }
      ClickEntry(dialog->ListBox(kCodeDialogList), code);
      QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdOk)), Qt::LeftButton);
    };
  }

  // Chooses New, then picks code from the list (or cancels) and presses OK.
  void New(const std::string& code) {
    TModalDriver driver({Pick(code)});
    window->CommandAction(TChartWindow::kCmNew)->trigger();
  }

  TTempDir start;
  TCurrentDirGuard inside{start.Path()};
  TDispatchingTrace trace;
  TGlobals g;
  std::unique_ptr<TChartWindow> window;
};

TEST_F(NewCommandTest, LoadsThePickedCompanyAndStartsTheMarketOnce) {
  New("ABC");
  EXPECT_EQ(std::vector<std::string>(trace.Lines.begin(), trace.Lines.begin() + 3),
            (std::vector<std::string>{"Company Code=ABC", "Return Value=1",
                                      ">>>   ABC 1250  1283  4563    19970303  "}));
  EXPECT_EQ(trace.Count(">>>   ABC "), 5);
  ASSERT_EQ(window->Company.Series.Count(), 5);
  EXPECT_EQ(static_cast<long double>(window->Company.Series.At(4).R2), 1287);
  EXPECT_EQ(static_cast<long double>(window->Company.Series.At(4).R4), 19970307);
  EXPECT_TRUE(window->Company.Shown);
  // Five days fill the client area (at most 200 pixels a day), from day 0.
  EXPECT_EQ(window->Chart()->DayWidth(), std::min(200, window->Chart()->Area()->width() / 5));
  EXPECT_EQ(window->Chart()->Scroller().XUnit, window->Chart()->DayWidth());
  EXPECT_EQ(window->Chart()->Scroller().XPos, 0);
  EXPECT_EQ(window->Chart()->Strip()->CodeText, "ABC");
  EXPECT_EQ(window->findChild<TLoadDialog*>(), nullptr);
  EXPECT_EQ(CurrentDir(), start.Path());
  EXPECT_TRUE(window->MarketShown);
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);

  // With the market shown, New reloads the company only; the strip shows
  // the new company's figures of the day under the pointer, not ABC's.
  window->Chart()->TrackMouse(static_cast<int16_t>(window->Chart()->DayWidth() * 4 + 1));
  ASSERT_EQ(window->Chart()->MouseDay(), 4);
  EXPECT_EQ(window->Chart()->Strip()->CloseStatic->text(), "1.287");
  New("DEF");
  EXPECT_EQ(trace.Count("Company Code=DEF"), 1);
  EXPECT_EQ(static_cast<long double>(window->Company.Series.At(0).R1), 2000);
  EXPECT_EQ(window->Chart()->Strip()->CodeText, "DEF");
  EXPECT_EQ(window->Chart()->Strip()->OpenStatic->text().toStdString(),
            DollarText(window->Company.Series.At(4).R1));
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);

  // Nor while the market is being built (a New from inside its run).
  window->MarketShown = false;
  window->MarketBusy = true;
  New("ABC");
  EXPECT_TRUE(window->Company.Shown);
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);
  window->MarketBusy = false;

  // Cancel in the selection dialog: no load, and the chart, the readout and
  // the selected code stay as they were; the trace lines are written as before.
  const int points = window->Company.Series.Count();
  window->Chart()->SetDayWidth(33);
  New("");
  EXPECT_EQ(std::vector<std::string>(trace.Lines.end() - 2, trace.Lines.end()),
            (std::vector<std::string>{"Company Code=", "Return Value=2"}));
  EXPECT_TRUE(window->Company.Shown);
  EXPECT_EQ(window->Company.Code, "ABC");
  EXPECT_EQ(window->Company.Series.Count(), points);
  EXPECT_EQ(static_cast<long double>(window->Company.Series.At(0).R1), 1250);
  EXPECT_EQ(window->Chart()->Strip()->CodeText, "ABC");
  EXPECT_EQ(window->Chart()->DayWidth(), 33);
}

// Cancel leaves the view alone, a zoomed-out one of several days a column too.
TEST_F(NewCommandTest, CancelKeepsAViewOfSeveralDaysAColumn) {
  for (int day = 0; day < 4000; ++day)
    window->Company.Series.Insert(std::make_shared<TDayPoint>(1250, 1250 + day % 40, 10, 19970303));
  window->Company.Code = "ABC";
  window->Company.Shown = true;
  window->InvalidateCharts();
  window->Chart()->ShowWholePeriod();
  const int32_t days = window->Chart()->DaysPerColumn();
  const int16_t dayWidth = window->Chart()->DayWidth();
  ASSERT_GT(days, 1);
  New("");
  EXPECT_EQ(window->Chart()->DaysPerColumn(), days);
  EXPECT_EQ(window->Chart()->DayWidth(), dayWidth);
  EXPECT_EQ(window->Company.Series.Count(), 4000);
  EXPECT_TRUE(window->Company.Shown);
}

// After the data directory changes, the next New charts the market of the
// new data with the company, not the old market beside the new company.
TEST_F(NewCommandTest, AfterANewDataDirectoryNewBuildsTheMarketOfTheNewData) {
  New("ABC");
  ASSERT_TRUE(window->MarketShown);
  ASSERT_EQ(static_cast<long double>(window->MarketSeries.At(0).R4), 19970303);
  for (int day = 10; day <= 14; ++day) {
    const std::string d = "199703" + std::to_string(day);
    start.Write("later/" + d + ".TXT", "ABC," + d + ",1.5,1.5,1.5,1.5,100\r\n");
  }
  {
    TModalDriver messages;
    ASSERT_TRUE(window->SetDataDir(start.File("later")));
  }
  // Until then the charts on screen stay as they were.
  EXPECT_TRUE(window->MarketShown);
  EXPECT_TRUE(window->Company.Shown);

  New("ABC");
  EXPECT_TRUE(window->MarketShown);
  ASSERT_EQ(window->MarketSeries.Count(), 5);
  EXPECT_EQ(static_cast<long double>(window->MarketSeries.At(0).R4), 19970310);
  EXPECT_EQ(static_cast<long double>(window->Company.Series.At(0).R4), 19970310);
}

// The focus starts in the code field: what the user types first is the code.
TEST_F(NewCommandTest, TypingAtOnceEntersTheCode) {
  TModalDriver driver({[](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The widget that gets the keys whenever the dialog is the active window.
    QWidget* focus = dialog->focusWidget();
    ASSERT_EQ(focus, dialog->Control(kCodeDialogCodeEdit));
    QTest::keyClicks(focus, "abc");
    QTest::keyClick(focus, Qt::Key_Return);
  }});
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(window->Company.Code, "ABC");
  EXPECT_TRUE(window->Company.Shown);
}

// After a chart (and a period change that cleared it), New opens with the
// code last charted in the field, selected: Enter charts it again.
TEST_F(NewCommandTest, NewOpensOnTheCodeLastChartedSoEnterChartsItAgain) {
  New("ABC");
  ASSERT_TRUE(window->Company.Shown);
  window->Company.Shown = window->MarketShown = false;  // as Period OK leaves them
  std::string shown, selected;
  TModalDriver driver({[&](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(dialog->focusWidget());
    ASSERT_NE(edit, nullptr);
    shown = edit->text().toStdString();
    selected = edit->selectedText().toStdString();
    QTest::keyClick(edit, Qt::Key_Return);
  }});
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(shown, "ABC");
  EXPECT_EQ(selected, "ABC");
  EXPECT_EQ(window->Company.Code, "ABC");
  EXPECT_TRUE(window->Company.Shown);
}

// A code that no day file of the period holds: said after the load, in a box
// owned by the main window, and the chart shown before stays.
TEST_F(NewCommandTest, ACodeFoundOnNoDayIsReportedAndThePreviousChartStays) {
  New("ABC");
  ASSERT_TRUE(window->Company.Shown);
  TModalDriver driver({[](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->SetItemText(kCodeDialogCodeEdit, "zzz");
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdOk)), Qt::LeftButton);
  }});
  driver.InspectMessage = [&](QMessageBox* box) { EXPECT_EQ(box->parentWidget(), window.get()); };
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(driver.Messages,
            std::vector<std::string>{"Code Not Found|ZZZ\nThis company code is in no day file "
                                     "from 3 Mar 1997 to 7 Mar 1997."});
  EXPECT_EQ(trace.Count(">>>   ZZZ "), 5);
  EXPECT_TRUE(window->Company.Shown);
  EXPECT_EQ(window->Company.Code, "ABC");
  EXPECT_EQ(window->Chart()->Strip()->CodeText, "ABC");
  ASSERT_EQ(window->Company.Series.Count(), 5);
  EXPECT_EQ(static_cast<long double>(window->Company.Series.At(4).R2), 1287);
}

TEST_F(NewCommandTest, CancelDuringTheLoadLeavesNoSeries) {
  trace.OnLine = [&](const std::string& line) {
    if (line != ">>>   ABC 1250  1284  4564    19970304  ") return;
    auto* dialog = window->findChild<TLoadDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ItemText(274), "ABC");
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdCancel)), Qt::LeftButton);
  };
  New("ABC");
  EXPECT_EQ(trace.Count(">>>   ABC "), 2);
  EXPECT_EQ(window->Company.Series.Count(), 0);
  EXPECT_FALSE(window->Company.Shown);
  EXPECT_FALSE(window->MarketShown);
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 0);
  // Nothing of a company is left in the strip.
  EXPECT_EQ(window->Chart()->Strip()->CodeText, "   ");
  EXPECT_EQ(window->Chart()->Strip()->OpenStatic->text(), "");
  EXPECT_EQ(window->Chart()->Strip()->CloseStatic->text(), "");
  EXPECT_EQ(CurrentDir(), start.Path());
}

// A Market, or OK in Setup > Data Files, chosen while the load runs ends in
// the start-up directory; the days the load reads after it still come from
// the data directory (read in place here, as without the processors to read
// ahead).
TEST_F(NewCommandTest, ACommandEndingInTheStartDirectoryDuringTheLoadLeavesTheLoadWhole) {
  for (const int command : {TChartWindow::kCmMarket, TChartWindow::kCmDataFiles}) {
    SCOPED_TRACE(command);
    SetReadAheadWorkers(0);
    bool run = false;
    std::string afterIt;
    trace.OnLine = [&](const std::string& line) {
      if (run || line.rfind(">>>   ABC ", 0) != 0) return;
      run = true;
      window->CommandAction(command)->trigger();
      afterIt = CurrentDir();
    };
    // Setup's OK with the data directory given whole: a relative one would
    // be taken from the data directory, current while the load runs.
    TModalDriver driver({Pick("ABC"), [&](QWidget* modal) {
                           Type(AsDialog(modal), kSetupDirEdit, start.File("data"));
                           Press(AsDialog(modal), kIdOk);
                         }});
    window->CommandAction(TChartWindow::kCmNew)->trigger();
    SetReadAheadWorkers(-1);
    EXPECT_EQ(driver.StepsRun(), command == TChartWindow::kCmDataFiles ? 2u : 1u);
    trace.OnLine = nullptr;
    ASSERT_TRUE(run);
    EXPECT_EQ(afterIt, start.Path());
    EXPECT_EQ(trace.Count("Not Found !!"), 0);
    ASSERT_EQ(window->Company.Series.Count(), 5);
    EXPECT_EQ(static_cast<long double>(window->Company.Series.At(4).R2), 1287);
    EXPECT_EQ(CurrentDir(), start.Path());
  }
}

// A command that fails while the load runs says so and leaves the load's
// directory current, as the commands run after it at a trace line expect.
TEST_F(NewCommandTest, ACommandFailingDuringTheLoadLeavesTheDataDirectoryCurrent) {
  std::string afterFailure;
  trace.OnLine = [&](const std::string& line) {
    if (!afterFailure.empty() || line.rfind(">>>   ABC ", 0) != 0) return;
    window->RunCommand([] { throw std::bad_alloc(); });
    afterFailure = CurrentDir();
  };
  TModalDriver driver({Pick("ABC")});
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(driver.Messages,
            std::vector<std::string>{
                "Out of Memory|There is not enough memory to complete the command."});
  EXPECT_EQ(afterFailure, std::filesystem::canonical(start.File("data")).string());
  EXPECT_TRUE(window->Company.Shown);
  EXPECT_EQ(CurrentDir(), start.Path());
}

TEST_F(NewCommandTest, ASecondNewWhileTheDialogIsOpenIsIgnored) {
  // Should a second dialog open, the driver finds it without a step and
  // cancels it, so that the test fails instead of hanging.
  TModalDriver driver({[&](QWidget* first) {
    window->CommandAction(TChartWindow::kCmNew)->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), first);
    qobject_cast<QDialog*>(first)->reject();
  }});
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(trace.Count("Return Value="), 1);
}

TEST(NewCommand, ReportsADataDirectoryWithoutDayFiles) {
  TTempDir start;
  start.Write("data/readme.txt", "");
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  TRecordingTrace trace;
  TStartedWindow started(start.Path());
  TChartWindow& window = *started.Window;
  TModalDriver driver;
  window.CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(driver.Messages, (std::vector<std::string>{
                                 "Files Not Found|data/*.TXT\nThis directory holds no day files "
                                 "with the extension \"TXT\" (named yyyymmdd.TXT)."}));
  EXPECT_TRUE(trace.Lines.empty());
  EXPECT_FALSE(window.Company.Shown);
}

}  // namespace
