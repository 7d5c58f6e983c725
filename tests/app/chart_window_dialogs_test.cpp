/*
 * Drives the main window's dialog commands through their real menu actions: Period, Data Files,
 * Help, the shortcuts list and About Qt. A test first gives a TModalDriver the step to carry out
 * on the dialog, then triggers the command; the trigger comes back once the dialog is closed, so
 * the checks after it see the outcome. Message boxes are collected by the driver as "title|text".
 * The settings travel between TGlobals and qv.dat in a temporary directory, which has to be
 * current before ReadSettings is called.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTreeWidget>
#include <algorithm>

#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "chart/chart_scene.h"
#include "chart/mouse_window.h"
#include "dialogs/help_dialog.h"
#include "dialogs/help_text.h"
#include "dialogs/period_dialog.h"
#include "dialogs/setup_dialog.h"
#include "resources/help_dialog_template.h"
#include "resources/period_dialog_template.h"
#include "resources/setup_dialog_template.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace {

// A start-up directory with settings and a data directory of three day files.
class ChartWindowDialogsTest : public testing::Test {
 protected:
  // The directory is current before the body runs, because inside_ is initialised ahead of it.
  // ReadSettings looks in the current directory, so the day files and qv.dat must be written
  // before the call.
  ChartWindowDialogsTest() : inside_(start_.Path()) {
    start_.Write("data/19960102.TXT", "");
    start_.Write("data/19970103.TXT", "");
    start_.Write("data/19970630.TXT", "");
    // After the read PeriodFrom is 19970103, not 19960102, the date of the oldest day file; the
    // Period test relies on that start.
    start_.Write("qv.dat", "19970103\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    ReadSettings(g_);
  }

  // QAction::trigger runs the command before it returns, and does nothing on a disabled action.
  void Run(int command) { window_->CommandAction(command)->trigger(); }

  // The order of these members matters. They are destroyed from the last to the first, so the
  // window goes while the globals and the start-up directory it works with still exist.
  TTempDir start_;
  TCurrentDirGuard inside_;
  TGlobals g_;
  // This initialiser runs before the constructor's body, so the window is made first and
  // ReadSettings fills g_ afterwards. SetupWindow is not called in this fixture.
  std::unique_ptr<TChartWindow> window_ = std::make_unique<TChartWindow>(g_);
};

TEST_F(ChartWindowDialogsTest, PeriodClearsBothChartsAfterOkOnly) {
  // The flags and the series are set by hand, so that no company has to be loaded to have two
  // charts to clear.
  window_->Company.Shown = window_->MarketShown = true;
  window_->Company.Series.Insert(std::make_shared<TDayPoint>(1250, 1300, 10, 19970103));
  window_->Company.Series.Insert(std::make_shared<TDayPoint>(1250, 1310, 10, 19970106));
  window_->InvalidateCharts();
  window_->Company.Code = "AAPL";
  {
    // The new date is typed before Cancel, so a dialog that stored its fields too early would show
    // up in PeriodFrom below.
    TModalDriver cancel({[](QWidget* modal) {
      EXPECT_NE(qobject_cast<TPeriodDialog*>(modal), nullptr);
      Type(AsDialog(modal), kPeriodFromEdit, "19970106");
      Press(AsDialog(modal), kIdCancel);
    }});
    Run(TChartWindow::kCmPeriod);
  }
  EXPECT_TRUE(window_->Company.Shown && window_->MarketShown);
  EXPECT_EQ(g_.PeriodFrom, 19970103);
  EXPECT_FALSE(window_->Chart()->Scene().PeriodChanged);

  {
    TModalDriver ok({[](QWidget* modal) {
      Type(AsDialog(modal), kPeriodFromEdit, "19970106");
      Press(AsDialog(modal), kIdOk);
    }});
    Run(TChartWindow::kCmPeriod);
  }
  EXPECT_FALSE(window_->Company.Shown || window_->MarketShown);
  EXPECT_EQ(g_.PeriodFrom, 19970106);
  // The end of the period was not edited, so it is still 19970630, the newest day file.
  EXPECT_EQ(g_.PeriodTo, 19970630);
  // The empty chart says what happened and how to get the chart back.
  EXPECT_EQ(StartHint(window_->Chart()->Scene()),
            std::vector<std::string>{"Period changed to 6 Jan 1997 - 30 Jun 1997: Chart > New "
                                     "(Ctrl+N) to chart AAPL again"});
  // The strip shows no day of the old period's series over the empty chart.
  TChartPane& chart = *window_->Chart();
  // With both charts cleared, no pointer position may bring up a day: the date label stays bare
  // and the close empty.
  chart.TrackMouse(15);
  chart.TrackMouse(1);
  EXPECT_EQ(chart.Strip()->DateStatic->text(), "Date:");
  EXPECT_EQ(chart.Strip()->CloseStatic->text(), "");
}

TEST_F(ChartWindowDialogsTest, DataFilesLeavesTheChartsAsTheyAre) {
  // The new directory has a single day file, so the period can only become 19970303 to 19970303.
  start_.Write("other/19970303.TXT", "");
  window_->Company.Shown = window_->MarketShown = true;
  window_->InvalidateCharts();
  TModalDriver driver({[](QWidget* modal) {
    EXPECT_NE(qobject_cast<TSetupDialog*>(modal), nullptr);
    Type(AsDialog(modal), kSetupDirEdit, "other");
    Press(AsDialog(modal), kIdOk);
  }});
  Run(TChartWindow::kCmDataFiles);
  // The checks inside the step count only if the dialog did open; this proves that the step was
  // run.
  EXPECT_EQ(driver.StepsRun(), 1u);
  EXPECT_EQ(g_.DataDir, "other");
  EXPECT_EQ(g_.PeriodFrom, 19970303);
  EXPECT_TRUE(window_->Company.Shown && window_->MarketShown);
  // The whole file is compared: four date lines, all 19970303 because there is only one day, then
  // the extension, the directory as it was typed, a blank line and the end mark.
  EXPECT_EQ(start_.Read("qv.dat"),
            "19970303\r\n19970303\r\n19970303\r\n19970303\r\nTXT\r\nother\r\n\r\nEnd\r\n");
}

TEST_F(ChartWindowDialogsTest, TheNamesListIsReadAgainWhenSetupChangesIt) {
  start_.Write("data/names.txt",
               "\"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"\r\n"
               "\"DEF\",\"\",\"DEF LIMITED\",\"Energy\"\r\n");
  start_.Write("other/19970303.TXT", "");
  start_.Write("other/names.txt", "\"XYZ\",\"\",\"XYZ HOLDINGS\",\"Energy\"\r\n");
  // Runs Data Files once with the given directory and names file. The driver lives for one call,
  // so a message box is charged to the call that caused it.
  auto setup = [&](const std::string& dir, const std::string& names) {
    TModalDriver driver({[&](QWidget* modal) {
      Type(AsDialog(modal), kSetupDirEdit, dir);
      Type(AsDialog(modal), kSetupNamesEdit, names);
      Press(AsDialog(modal), kIdOk);
    }});
    Run(TChartWindow::kCmDataFiles);
    EXPECT_TRUE(driver.Messages.empty());
  };
  setup("data", "names.txt");
  // An assertion, because At(1) below needs two entries.
  ASSERT_EQ(window_->CodeList.Count(), 2);
  EXPECT_EQ(window_->CodeList.At(1).Name, "DEF LIMITED");
  // Another directory: its own names list is read, not added to the old one.
  setup("other", "names.txt");
  ASSERT_EQ(window_->CodeList.Count(), 1);
  EXPECT_EQ(window_->CodeList.At(0).Name, "XYZ HOLDINGS");
  // With an empty name the list is emptied, although other/names.txt is still on the disk.
  setup("other", "");
  EXPECT_EQ(window_->CodeList.Count(), 0);
}

// A directory given by a drop or on the command line whose name holds a
// line end or a Ctrl-Z: qv.dat would read it back cut there.
TEST_F(ChartWindowDialogsTest, ANameTheSettingsFileCannotKeepIsRefused) {
  const std::string before = start_.Read("qv.dat");
  // Each name becomes a real directory with a day file in it, so a missing or empty directory
  // cannot be the reason for the refusal. In the last name the escape \x1A ends before the z,
  // which is no hexadecimal digit.
  for (const std::string name : {"two\nlines", "cr\rhere", "ctrl\x1Az"}) {
    SCOPED_TRACE(name);
    start_.Write(name + "/19970303.TXT", "");
    TModalDriver driver;
    EXPECT_FALSE(window_->SetDataDir(start_.File(name)));
    ASSERT_EQ(driver.Messages.size(), 1u);
    // rfind with position 0 compares the start of the text only; the rest of the path holds the
    // odd character and is not compared.
    EXPECT_EQ(driver.Messages[0].rfind("Name Not Allowed|" + start_.Path() + "/", 0), 0u)
        << driver.Messages[0];
    EXPECT_EQ(g_.DataDir, "data");
    EXPECT_EQ(start_.Read("qv.dat"), before);
  }
}

// A qv.dat that could not be read whole is never written over, and the
// user is told so once, not at every write.
TEST_F(ChartWindowDialogsTest, ASettingsFileNotReadWholeIsKeptAndThatIsSaidOnce) {
  const std::string before = start_.Read("qv.dat");
  // Set by hand in place of a read that fails, so the file on the disk is whole and can be
  // compared at the end.
  g_.SettingsUnread = true;
  start_.Write("other/19970303.TXT", "");
  std::vector<std::string> messages;
  // The command is run twice and the window is then closed, which gives three occasions to report.
  // The messages of all of them are added up, and one is expected in total.
  for (int run = 0; run < 2; ++run) {
    TModalDriver driver({[](QWidget* modal) {
      Type(AsDialog(modal), kSetupDirEdit, "other");
      Press(AsDialog(modal), kIdOk);
    }});
    Run(TChartWindow::kCmDataFiles);
    messages.insert(messages.end(), driver.Messages.begin(), driver.Messages.end());
  }
  // This driver has to exist before the window closes, so that a message box shown during the
  // shutdown is collected too.
  TModalDriver driver;
  window_->close();
  window_.reset();
  messages.insert(messages.end(), driver.Messages.begin(), driver.Messages.end());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Settings Not Saved|" + start_.File("qv.dat") +
                             "\nThis file could not be read whole"),
            std::string::npos)
      << messages[0];
  EXPECT_EQ(g_.DataDir, "other") << "the settings are in force all the same";
  EXPECT_EQ(start_.Read("qv.dat"), before);
}

TEST_F(ChartWindowDialogsTest, APeriodWithoutATradingDayIsReported) {
  TModalDriver driver({[](QWidget* modal) {
    Type(AsDialog(modal), kPeriodFromEdit, "19970106");
    // Both dates fall between the day files 19970103 and 19970630, so the period is in range but
    // holds no day.
    Type(AsDialog(modal), kPeriodToEdit, "19970110");
    Press(AsDialog(modal), kIdOk);
  }});
  Run(TChartWindow::kCmPeriod);
  EXPECT_EQ(driver.Messages,
            std::vector<std::string>{"No Trading Day|data\nThe chart period 19970106 to 19970110 "
                                     "holds no day with a day file in this directory."});
  // The message is a report and not a refusal: the period has been taken over.
  EXPECT_EQ(g_.PeriodFrom, 19970106);
}

TEST_F(ChartWindowDialogsTest, HelpShowsTheHelpDialog) {
  int entries = 0;
  TModalDriver driver({[&](QWidget* modal) {
    EXPECT_NE(qobject_cast<THelpDialog*>(modal), nullptr);
    // Counted inside the step, while the dialog and its list still exist.
    entries = AsDialog(modal)->ListBox(kHelpList)->count();
    Press(AsDialog(modal), kIdCancel);
  }});
  Run(TChartWindow::kCmHelp);
  EXPECT_GT(entries, 72);
}

// The help names menu commands as "Menu > Item (keys)": each must be a
// command of that menu, with those keys.
TEST_F(ChartWindowDialogsTest, TheHelpNamesTheMenusCommandsAsTheMenusHaveThem) {
  // The program's menus in full: the session's are added by its keeper.
  TSessionKeeper keeper(*window_, TSessionRead{}, false);
  // Three blanks, the menu, the item, the keys in brackets if there are any, then at least two
  // blanks before the description. "   Chart > New (Ctrl+N)  text" gives Chart, New and Ctrl+N.
  // The item is matched lazily, so that it takes in neither the blank before the bracket nor the
  // padding.
  const QRegularExpression named(R"(^   (\w+) > ([\w ]+?)(?: \((.+)\))?  +\S)");
  int checked = 0;
  for (const std::string& line : HelpLines()) {
    const QRegularExpressionMatch match = named.match(QString::fromStdString(line));
    if (!match.hasMatch()) continue;
    SCOPED_TRACE(line);
    QAction* found = nullptr;
    // The menus' own texts carry the & of the access key and the dots of a command with a dialog;
    // the pattern matches neither, so both are removed before comparing.
    for (QAction* top : window_->menuBar()->actions())
      if (top->menu() && top->text().remove('&') == match.captured(1))
        for (QAction* item : top->menu()->actions())
          if (item->text().remove('&').remove("...") == match.captured(2)) found = item;
    ASSERT_NE(found, nullptr);
    // A line without brackets gives an empty key sequence, so that command must have no shortcut
    // at all.
    EXPECT_EQ(found->shortcut(), QKeySequence(match.captured(3)));
    ++checked;
  }
  // Without this the test would pass when no help line fitted the pattern.
  EXPECT_GT(checked, 0);
}

TEST_F(ChartWindowDialogsTest, KeyboardShortcutsListsTheMenusShortcutsAndTheChartKeys) {
  std::vector<std::pair<std::string, std::string>> rows;
  TModalDriver driver({[&](QWidget* modal) {
    auto* table = modal->findChild<QTreeWidget*>("shortcuts");
    ASSERT_NE(table, nullptr);
    // The rows are copied as strings, since the table belongs to the dialog and is used only while
    // that is open.
    for (int i = 0; i < table->topLevelItemCount(); ++i)
      rows.emplace_back(table->topLevelItem(i)->text(0).toStdString(),
                        table->topLevelItem(i)->text(1).toStdString());
    qobject_cast<QDialog*>(modal)->reject();
  }});
  Run(TChartWindow::kCmShortcuts);
  auto has = [&rows](const std::string& keys, const std::string& does) {
    return std::find(rows.begin(), rows.end(), std::pair{keys, does}) != rows.end();
  };
  EXPECT_TRUE(has("Ctrl+N", "Chart > New"));
  EXPECT_TRUE(has("F1", "Help > Contents"));
  EXPECT_TRUE(has("Ctrl+S", "View > Save Picture..."));
  EXPECT_TRUE(has("Home / End", "the first / the last day"));
}

TEST_F(ChartWindowDialogsTest, AboutQtOpensQtsOwnBox) {
  TModalDriver driver;
  Run(TChartWindow::kCmAboutQt);
  ASSERT_EQ(driver.Messages.size(), 1u);
  // Only the title is compared, because the text of the box is Qt's own.
  EXPECT_EQ(driver.Messages[0].rfind("About Qt|", 0), 0u);
}

TEST(FirstStart, TheSetupDialogOpensBeforeTheWindowIsShownAndItsDefaultsAreSaved) {
  TTempDir start;
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  ReadSettings(g);  // no settings file
  {
    // The block ends the window's life before qv.dat is read below, as the file is expected to be
    // written by then.
    TChartWindow window(g);
    // Starts as true, so the check below fails if the step never runs.
    bool windowVisible = true;
    TModalDriver driver({[&](QWidget* modal) {
      EXPECT_NE(qobject_cast<TSetupDialog*>(modal), nullptr);
      windowVisible = window.isVisible();
      Press(AsDialog(modal), kIdCancel);
    }});
    window.SetupWindow();
    EXPECT_EQ(driver.StepsRun(), 1u);
    EXPECT_FALSE(windowVisible);
    EXPECT_EQ(g.DataExt, "txt");
  }
  // The defaults the dialog filled in reach the settings file at shutdown.
  EXPECT_EQ(start.Read("qv.dat"),
            "99999999\r\n0\r\n0\r\n99999999\r\ntxt\r\n" + start.Path() + "\r\n\r\nEnd\r\n");
}

}  // namespace
