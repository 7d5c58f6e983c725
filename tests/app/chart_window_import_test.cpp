/*
 * Runs the CSV import command from the file dialog to the files on the disk, then checks what it
 * leaves behind: the day files, the averages cache, the dates in TGlobals and the market chart.
 * Each test writes its day files and qv.dat and makes the directory current before ReadSettings,
 * and only then creates the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "app/chart_window.h"
#include "company/code_dialog.h"
#include "market/market_fixture.h"
#include "resources/code_dialog_template.h"
#include "store/settings.h"
#include "support/modal_driver.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"

namespace {

// The real file dialog, as a user fills it: the path typed, then Return.
void ChooseFile(QWidget* modal, const std::string& path) {
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  ASSERT_NE(dialog, nullptr);
  // This is the object name inside Qt's own file dialog. A native dialog has no such child, and
  // the assertion would fail.
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromStdString(path));
  QTest::keyClick(name, Qt::Key_Return);
}

// Charts a company as a user does, with the code typed into New's dialog and Return pressed.
void ChartCompany(TChartWindow& window, const std::string& code) {
  TModalDriver driver({[code](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(kCodeDialogCodeEdit));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(code));
    QTest::keyClick(edit, Qt::Key_Return);
  }});
  window.CommandAction(TChartWindow::kCmNew)->trigger();
}

TEST(ChartWindowImport, ImportsTheChosenFileTakesTheChangedDaysOutOfTheCacheAndRescans) {
  TTempDir start;
  start.Write("data/20200102.TXT", "AAA,20200102,1,1,1,1,1\r\nOLD,20200102,5,5,5,5,5\r\n");
  start.Write("data/20200103.TXT", "OLD,20200103,5,5,5,5,5\r\n");
  start.Write("qv.dat",
              "20200102\r\n20200103\r\n20200103\r\n20200102\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  start.Write("Averages.QV", CacheBytes({{1, 1, 500, 20200102}, {2, 2, 600, 20200103}}));
  // AAA already has a line for 2 January, so that day is changed; 6 January has no day file yet,
  // so that day is new.
  start.Write("in/AAA.csv",
              "Date,Open,High,Low,Close,Volume\n2020-01-02,2,3,1,2.5,700\n"
              "2020-01-06,2.5,3,2,3,800\n");
  TCurrentDirGuard inside(start.Path());
  TGlobals globals;
  ReadSettings(globals);
  TChartWindow window(globals);
  window.show();

  TModalDriver driver({[&](QWidget* modal) { ChooseFile(modal, start.File("in/AAA.csv")); }});
  window.CommandAction(TChartWindow::kCmImportCsv)->trigger();

  EXPECT_EQ(driver.StepsRun(), 1u);
  ASSERT_EQ(driver.Messages.size(), 2u);  // the question, then the summary
  EXPECT_NE(driver.Messages[0].find(start.File("data")), std::string::npos);
  EXPECT_NE(driver.Messages[1].find("1 new, 1 changed"), std::string::npos) << driver.Messages[1];
  // Only AAA's line is replaced; the line of OLD in the same file has to survive.
  EXPECT_EQ(start.Read("data/20200102.TXT"),
            "AAA,20200102,2,3,1,2.5,700\r\nOLD,20200102,5,5,5,5,5\r\n");
  EXPECT_EQ(start.Read("data/20200106.TXT"), "AAA,20200106,2.5,3,2,3,800\r\n");
  // The cached figures of 2 January were made from the old prices and are dropped. Those of 3
  // January still hold and stay.
  EXPECT_EQ(start.Read("Averages.QV"), CacheBytes({{2, 2, 600, 20200103}}));
  // The new day is part of the database and of the period.
  EXPECT_EQ(globals.NewestDate, 20200106);
  EXPECT_EQ(globals.PeriodTo, 20200106);
  EXPECT_FALSE(window.ImportBusy);
}

TEST(ChartWindowImport, AMarketOnScreenFromBeforeTheImportIsBuiltAgainByTheNextNew) {
  TTempDir start;
  start.Write("data/20200102.TXT", "AAA,20200102,1,1,1,1,1\r\n");
  start.Write("data/20200103.TXT", "AAA,20200103,1,1,1,1,1\r\n");
  start.Write("qv.dat",
              "20200102\r\n20200103\r\n20200103\r\n20200102\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  // Only an existing day changes: the period and the directory stay as they were.
  start.Write("in/AAA.csv", "Date,Close\n2020-01-03,2\n");
  TCurrentDirGuard inside(start.Path());
  TGlobals globals;
  ReadSettings(globals);
  TChartWindow window(globals);
  window.show();
  ChartCompany(window, "AAA");
  // The first New must have built the market, or the rebuild checked below would prove nothing.
  ASSERT_TRUE(window.MarketShown);
  {
    TModalDriver driver({[&](QWidget* modal) { ChooseFile(modal, start.File("in/AAA.csv")); }});
    window.CommandAction(TChartWindow::kCmImportCsv)->trigger();
    ASSERT_EQ(driver.Messages.size(), 2u);
  }
  // The trace starts after the first build, so the one line counted comes from the second New. The
  // market chart was already shown, so it is the import that makes New build it again.
  TRecordingTrace trace;
  ChartCompany(window, "AAA");
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);
}

}  // namespace
