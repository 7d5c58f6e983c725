/*
 * Drives the real main window through its menu commands, drops and closing, and checks what the
 * user would see: message boxes, the menu, and the settings file qv.dat. Each test works in a
 * temporary start-up directory whose qv.dat and day files are written before the window is built,
 * because the settings are read from there. Tests trigger a command's QAction or send drop events,
 * then compare the globals, the window's state and the files left on disk. Where a message box may
 * come up, a modal driver has to be alive around the action, since a box would otherwise wait for
 * a user.
 */
#include "app/chart_window.h"
#include "chart/chart_pane.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>

#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

#include "market/market_fixture.h"
#include "platform/dir_services.h"
#include "platform/trace.h"
#include "platform/trace_console.h"
#include "store/globals.h"
#include "store/settings.h"
#include "support/modal_driver.h"
#include "support/recording_trace.h"
#include "support/started_window.h"
#include "support/temp_dir.h"

namespace {

// Flattens the menu bar to one string per top-level entry so that a whole menu can be compared at
// once. Items come out as " text=id", the id being the action's data. A separator has neither text
// nor data and shows as " =0". Only one level is followed, so a submenu such as "Price &Style"
// appears as a single item with id 0 and its own items are not listed.
std::vector<std::string> MenuTexts(QMenuBar* bar) {
  std::vector<std::string> texts;
  for (QAction* top : bar->actions()) {
    std::string entry = top->text().toStdString();
    // An action without a menu returns null here and gets its id directly, as an item would.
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
  // The first line is a period start already set; the three zeros are left for the program to fill
  // in from the day files.
  start.Write("qv.dat", "19960105\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  {
    TStartedWindow started(start.Path());
    TChartWindow& window = *started.Window;
    const TGlobals& g = started.Globals;
    // Lets the pending show and paint events run; the scroll range checked below is fitted by the
    // paint.
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle().toStdString(), "Quorvel 1.0");
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    // The documented menus, then ours.
    EXPECT_EQ(
        MenuTexts(window.menuBar()),
        (std::vector<std::string>{
            "&Chart: &New=101 &Market=106 =0 &Trace Console=301 =0 &Quit=303",
            "&Setup: &Period=104 &Data Files=102 =0 &Import CSV...=107",
            "&View: Axis &Labels=201 C&rosshair=202 Smoo&th Lines=207 =0 "
            "Price &Style=0 Lo&garithmic Prices=212 =0 &Whole Period=208 =0 &Moving Averages=213 "
            "Moving Average Le&ngths...=214 Company vs Mar&ket=215 &Volume Bars=216 =0 &Save "
            "Picture...=203 &Copy Picture=204 =0 &Print...=205 "
            "Print to P&DF...=206",
            "&Help: &Contents=105 &Keyboard Shortcuts=304 =0 &About Quorvel=302 "
            "About &Qt=305"}));
    EXPECT_EQ(window.CommandAction(TChartWindow::kCmNew)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(window.CommandAction(TChartWindow::kCmQuit)->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(window.CommandAction(TChartWindow::kCmHelp)->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(window.Chart()->Area()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.Chart()->ScrollBar()->isVisible());
    EXPECT_EQ(g.StartDir, start.Path());
    EXPECT_EQ(window.Chart()->DayWidth(), 10);
    EXPECT_EQ(window.Chart()->Scroller().XUnit, 10);
    // No days: nothing to scroll to (the paint fitted the range to them).
    EXPECT_EQ(window.Chart()->Scroller().XRange, 0);
    EXPECT_FALSE(window.Company.Shown || window.MarketShown || window.MarketBusy ||
                 window.Chart()->ZoomBusy());
    // The market can be asked for although nothing is charted yet.
    EXPECT_TRUE(window.IsCommandEnabled(TChartWindow::kCmMarket));
    window.close();
  }
  // The start date given, 19960105, is kept although the oldest file is 19960102. The zeros have
  // become the newest day, 19970630, twice and then the oldest day, 19960102. The other lines come
  // back unchanged, CR LF endings included.
  EXPECT_EQ(start.Read("qv.dat"),
            "19960105\r\n19970630\r\n19970630\r\n19960102\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
}

// A window over a start-up directory with two day files in "data".
class ChartWindowCommands : public testing::Test {
 protected:
  // The members are built before this body runs, so the temporary directory is already current
  // when ReadSettings, which is given no path, is called. The settings must be in g before the
  // window is made from it.
  ChartWindowCommands() {
    start.Write("data/19960102.TXT", "");
    start.Write("data/19970630.TXT", "");
    start.Write("qv.dat", "19960105\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    ReadSettings(g);
    window = std::make_unique<TChartWindow>(g);
    window->SetupWindow();
    window->show();
    QApplication::processEvents();
  }

  // Message boxes that come up are recorded as "caption|text" and closed;
  // each must be owned by the main window.
  std::vector<std::string> DriveMessages(const std::function<void()>& action) {
    // The driver lives for this one call, so every call returns just the messages of its own
    // action, and an empty list means that no box came up.
    TModalDriver driver;
    driver.InspectMessage = [&](QMessageBox* box) { EXPECT_EQ(box->parentWidget(), window.get()); };
    action();
    return driver.Messages;
  }

  // The order of these members matters. They are built from top to bottom and destroyed from
  // bottom to top: the window goes before the globals it works on, and the directory guard goes
  // before the directory it was given.
  TTempDir start;
  TCurrentDirGuard inside{start.Path()};
  TGlobals g;
  std::unique_ptr<TChartWindow> window;
};

TEST_F(ChartWindowCommands, TheTraceConsoleStartsHiddenAndItsCommandFollowsIt) {
  TTraceConsole console;
  window->SetTraceConsole(&console);
  QAction* command = window->CommandAction(TChartWindow::kCmTraceConsole);
  EXPECT_FALSE(console.isVisible());
  EXPECT_TRUE(command->isCheckable());
  EXPECT_FALSE(command->isChecked());
  // Triggering a checkable action also flips its check mark, so the mark and the console's
  // visibility have to change together.
  command->trigger();
  EXPECT_TRUE(console.isVisible());
  EXPECT_TRUE(command->isChecked());
  // Closing the console's own window unchecks the command.
  console.close();
  EXPECT_FALSE(console.isVisible());
  EXPECT_FALSE(command->isChecked());
  // The console is a local of this test and dies before the fixture's window, which must not be
  // left holding a pointer to it.
  window->SetTraceConsole(nullptr);
}

TEST_F(ChartWindowCommands, TheTraceConsoleOpensClearOfTheMenuBarAndWithinTheScreen) {
  TTraceConsole console;
  window->SetTraceConsole(&console);
  window->CommandAction(TChartWindow::kCmTraceConsole)->trigger();
  QApplication::processEvents();
  // The menu bar's position is relative to its parent, so it is mapped to screen coordinates, the
  // ones frameGeometry() of a top-level window uses.
  const QRect menu(window->menuBar()->mapToGlobal(QPoint(0, 0)), window->menuBar()->size());
  EXPECT_FALSE(console.frameGeometry().intersects(menu));
  EXPECT_TRUE(window->screen()->availableGeometry().contains(console.frameGeometry()));
  // Where the user puts it afterwards, it stays.
  console.move(5, 5);
  // Hiding and opening again shows that a position is chosen for the first opening only; a second
  // placement would overwrite 5,5.
  console.hide();
  window->CommandAction(TChartWindow::kCmTraceConsole)->trigger();
  EXPECT_EQ(console.pos(), QPoint(5, 5));
  window->SetTraceConsole(nullptr);
}

TEST_F(ChartWindowCommands, QuitClosesTheWindowAndWritesTheSettings) {
  // Changed behind the window's back: the new date can reach the file only if quitting writes the
  // globals as they are at that moment.
  g.PeriodFrom = 19970101;
  window->CommandAction(TChartWindow::kCmQuit)->trigger();
  EXPECT_FALSE(window->isVisible());
  window.reset();
  // Ten characters are the eight digits of the date and its CR LF.
  EXPECT_EQ(start.Read("qv.dat").substr(0, 10), "19970101\r\n");
}

TEST_F(ChartWindowCommands, AboutShowsTheAboutBlockTheVersionAndTheLicence) {
  const auto messages =
      DriveMessages([&] { window->CommandAction(TChartWindow::kCmAbout)->trigger(); });
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 tries a match at the start only, so this tests for a prefix without
  // searching the whole text.
  EXPECT_EQ(messages[0].rfind("About Quorvel|Quorvel 1.0\n\nClosing price", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("Version 1.0"), std::string::npos);
  EXPECT_NE(messages[0].find("Licence:"), std::string::npos);
}

// Packs any local path as a file URL, plain files included. The caller owns the returned object.
QMimeData* DirectoryDrag(const std::string& path) {
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  return data;
}

// Drops path on the window as a user's file manager would, offering these
// actions; true when the drop was taken, and then as a copy or a link.
bool Drop(TChartWindow& window, const std::string& path,
          Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
  // The events keep only a pointer to the data, so it is declared before both of them and outlives
  // them.
  std::unique_ptr<QMimeData> data(DirectoryDrag(path));
  const QPoint at = window.rect().center();
  QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(&window, &enter);
  // A drag source sends no drop after a refused enter, so the helper stops here as well.
  if (!enter.isAccepted()) return false;
  // Answering with a move would tell the source that it may delete the original directory.
  EXPECT_NE(enter.dropAction(), Qt::MoveAction);
  QDropEvent drop(at, actions, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(&window, &drop);
  EXPECT_NE(drop.dropAction(), Qt::MoveAction);
  EXPECT_TRUE(actions.testFlag(drop.dropAction()));
  return drop.isAccepted();
}

TEST_F(ChartWindowCommands, ADroppedDirectoryBecomesTheDataDirectory) {
  start.Write("other/19990104.TXT", "");
  start.Write("other/19990105.TXT", "");
  start.Write("empty/readme", "");
  start.Write("a file.TXT", "");
  // Set beforehand so that the check below can show that a change of directory leaves an existing
  // names list alone.
  g.NamesFile = "NAMES.TXT";
  EXPECT_FALSE(Drop(*window, start.File("a file.TXT"))) << "files are not taken";

  auto messages = DriveMessages([&] {
    ASSERT_TRUE(Drop(*window, start.File("other")));
    // Runs inside the driven action, so that a box put off until after the drop event is still
    // recorded and closed.
    QApplication::processEvents();
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(g.DataDir, start.File("other"));
  // The period now spans the new directory's files, 19990104 to 19990105; the earlier start of
  // 19960105 is gone.
  EXPECT_EQ(g.PeriodFrom, 19990104);
  EXPECT_EQ(g.PeriodTo, 19990105);
  EXPECT_EQ(g.NamesFile, "NAMES.TXT");
  // The window is still open here, so the new directory was saved at the time of the drop and not
  // on closing.
  EXPECT_NE(start.Read("qv.dat").find(start.File("other") + "\r\n"), std::string::npos);

  // A directory without day files, dropped by mistake, is refused: the
  // user is told and the data directory and the settings stay.
  const std::string settings = start.Read("qv.dat");
  messages = DriveMessages([&] {
    // The drop event itself is accepted even for this directory; the refusal shows only in the
    // message and in the unchanged settings.
    ASSERT_TRUE(Drop(*window, start.File("empty")));
    QApplication::processEvents();
  });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Files Not Found|" + start.File("empty") +
                          "/*.TXT\nThis directory holds no day files with the extension \"TXT\" "
                          "(named yyyymmdd.TXT).\nThe data directory stays " +
                          start.File("other") + "."});
  EXPECT_EQ(g.DataDir, start.File("other"));
  EXPECT_EQ(g.PeriodFrom, 19990104);
  EXPECT_EQ(start.Read("qv.dat"), settings);

  // Only a copy or a link is taken: a drag that can only move is refused.
  EXPECT_FALSE(Drop(*window, start.File("other"), Qt::MoveAction));
  messages = DriveMessages([&] {
    // Drop expects an action that was offered and is not a move, which leaves only the link here.
    ASSERT_TRUE(Drop(*window, start.File("other"), Qt::LinkAction | Qt::MoveAction));
    QApplication::processEvents();
  });
  EXPECT_TRUE(messages.empty());
}

// The command line's DATA_DIR (and a drop) set the directory as the setup
// dialog would; a names list in it is taken when none is set.
TEST_F(ChartWindowCommands, ADataDirectoryBringsItsNamesListWhenNoneIsSet) {
  start.Write("other/19990104.TXT", "");
  // One record, in mixed-case file name: the name is expected back in the spelling it has on disk,
  // and the code list should hold one entry.
  start.Write("other/Names.txt", "\"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"\r\n");
  start.Write("third/19990104.TXT", "");
  start.Write("third/NAMES.TXT", "");
  g.NamesFile.clear();
  DriveMessages([&] { EXPECT_TRUE(window->SetDataDir(start.File("other"))); });
  EXPECT_EQ(g.NamesFile, "Names.txt");
  EXPECT_EQ(window->CodeList.Count(), 1);
  DriveMessages([&] { EXPECT_TRUE(window->SetDataDir(start.File("third"))); });
  EXPECT_EQ(g.NamesFile, "Names.txt") << "a names list already set stays";
}

TEST_F(ChartWindowCommands, SettingAMissingDirectoryKeepsTheOldOne) {
  const auto messages =
      DriveMessages([&] { EXPECT_FALSE(window->SetDataDir(start.File("gone"))); });
  EXPECT_EQ(messages, std::vector<std::string>{"Directory Not Found|" + start.File("gone") +
                                               "\nThis directory cannot be opened: it does not "
                                               "exist, or you may not enter it.\nThe data "
                                               "directory stays data."});
  EXPECT_EQ(g.DataDir, "data");
  EXPECT_EQ(g.PeriodFrom, 19960105);
}

// A directory where a file should be: the rename that puts the new file in
// place fails, for root as well.
TEST_F(ChartWindowCommands, FilesThatCannotBeWrittenAreReported) {
  // The regular file has to go first, because a directory cannot be created under a name that a
  // file already has.
  std::filesystem::remove(start.File("qv.dat"));
  std::filesystem::create_directory(start.File("qv.dat"));
  std::filesystem::create_directory(start.File("Averages.QV"));
  const std::string settingsMessage = "Settings Not Saved|" + start.File("qv.dat") +
                                      "\nThe settings could not be written to this file. They "
                                      "stay in force while the program runs.";
  // Names the directory already in use, so the change itself succeeds and the failed save is the
  // one thing to report.
  auto messages = DriveMessages([&] { window->SetDataDir("data"); });
  EXPECT_EQ(messages, std::vector<std::string>{settingsMessage});

  messages = DriveMessages([&] { window->CommandAction(TChartWindow::kCmMarket)->trigger(); });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Averages Not Saved|" + start.File("Averages.QV") +
                          "\nThe market figures could not be written to this file; the next "
                          "Market command computes the missing days again."});

  messages = DriveMessages([&] { window->close(); });
  EXPECT_EQ(messages, std::vector<std::string>{settingsMessage});
  // Asked to end by a signal or the session, the program closes without asking.
  window->show();
  // The settings still cannot be written at this point, so the empty message list comes from this
  // flag and not from a save that worked.
  window->QuietClose = true;
  messages = DriveMessages([&] { window->close(); });
  EXPECT_TRUE(messages.empty());
}

// A command that fails inside (here the market update, out of memory at its
// first day) ends with a message; the program goes on, and the command runs
// again.
TEST(ChartWindow, ACommandThatFailsEndsWithAMessageAndTheProgramGoesOn) {
  TTempDir start;
  for (const char* day : {"data/19970102.TXT", "data/19970103.TXT"}) start.Write(day, "");
  start.Write("qv.dat", "19970102\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  TStartedWindow started(start.Path());
  TChartWindow& window = *started.Window;
  bool fail = true;
  // Throws from within the trace call, in the middle of the update. The flag is captured by
  // reference, so clearing it later lets the same sink pass the second run.
  TRecordingTrace trace([&](const std::string& line) {
    if (line == "g" && fail) throw std::bad_alloc();
  });
  // One driver serves both runs and its messages add up; a count still at 1 at the end means that
  // the second run raised none.
  TModalDriver driver;
  window.CommandAction(TChartWindow::kCmMarket)->trigger();
  EXPECT_EQ(driver.Messages,
            (std::vector<std::string>{
                "Out of Memory|There is not enough memory to complete the command."}));
  // The failed run must leave nothing half done: a busy flag still set could block the command
  // from running again.
  EXPECT_FALSE(window.MarketBusy || window.MarketShown);
  EXPECT_TRUE(window.IsCommandEnabled(TChartWindow::kCmMarket));
  EXPECT_EQ(window.MarketWin, nullptr);
  // The data directory is the relative path "data", so it is found again only from the start-up
  // directory.
  EXPECT_EQ(CurrentDir(), start.Path());

  fail = false;
  window.CommandAction(TChartWindow::kCmMarket)->trigger();
  EXPECT_TRUE(window.MarketShown);
  // One point for each of the two day files, so the broken run left no extra point behind.
  EXPECT_EQ(window.MarketSeries.Count(), 2);
  EXPECT_EQ(driver.Messages.size(), 1u);
  window.close();
}

}  // namespace
