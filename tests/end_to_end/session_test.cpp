// The session file through the real program in a child process: the last
// chart reopened as New draws it, a company gone, restoring turned off, the
// recent lists through the menus, and session files that are no good.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <filesystem>

#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "support/program_child.h"
#include "support/temp_dir.h"

namespace {

// Five weekdays of 310 companies; ABC and XYZ among them. The settings
// chart them all.
void WriteMarket(const TTempDir& start, const std::string& dir = "data") {
  // The last field but one is 1.010 on odd dates and 0.990 on even ones, so it changes every day:
  // 1.010 on 19970303, 0.990 on 19970304.
  for (int32_t date : {19970303, 19970304, 19970305, 19970306, 19970307}) {
    std::string text;
    for (int i = 0; i < 310; ++i) {
      // The first two rows take the fixed codes and the rest are numbered by row, so C2 to C309
      // exist but C0 and C1 do not.
      const std::string code = i == 0 ? "ABC" : i == 1 ? "XYZ" : "C" + std::to_string(i);
      text += code + "," + std::to_string(date) + ",1.000,1.1,0.9," +
              (date % 2 ? "1.010" : "0.990") + "," + std::to_string(100 + i) + "\r\n";
    }
    start.Write(dir + "/" + std::to_string(date) + ".TXT", text);
  }
  // Only ABC gets a name here, which is why the tests expect a company name beside ABC alone.
  start.Write(dir + "/NAMES.TXT", "\"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"\r\n");
  // The four dates start as 0 and the program fills them in, so a first line of 19970303 in a
  // later check shows that it wrote the file itself. Each call replaces qv.dat: where a test
  // writes two markets, the directory of the last call is the one charted.
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\n" + dir + "\r\nNAMES.TXT\r\nEnd\r\n");
}

// The user picks code in New's dialog.
void NewWithCode(const std::string& code) {
  // The timer has to be armed before CmNew, which returns only when its dialog is closed; the
  // timer fires inside the dialog's own event loop and answers it. When CmNew returns the chart is
  // drawn, so callers can check the window on their next line.
  QTimer::singleShot(20, [code] {
    TDialog* dialog = ActiveDialog();
    // A failed check in the child ends it with a nonzero code, because the parent's test sees only
    // the exit status and expects 0. The number tells which check it was.
    if (!dialog) ::_exit(93);
    dialog->SetItemText(304, code);
    ClickButton(dialog, "OK");
  });
  MainWindow()->CmNew();
}

// Runs then() once both charts are drawn and nothing runs any more.
void WhenCharted(const std::function<void()>& then) {
  auto* poll = new QTimer(qApp);
  // The callback is copied into the lambda, since this function returns at once and the caller's
  // object may be gone when the timer fires.
  QObject::connect(poll, &QTimer::timeout, [poll, then] {
    TChartWindow* w = MainWindow();
    // Company and market charts are finished separately, so both must be shown, neither may be
    // busy and the session must be done restoring. One flag alone could be true while the other
    // chart is still on its way.
    if (!w->Company.Shown || !w->MarketShown || w->NewBusy || w->MarketBusy ||
        w->Session->Restoring())
      return;
    // Stopped first, so that an event loop run inside then(), such as a dialog's, cannot call it a
    // second time.
    poll->stop();
    then();
  });
  poll->start(5);
}

// The trace from the first chart drawn to the close.
std::string TraceOfChart(const TTempDir& start) {
  const std::string trace = start.Read("trace.txt");
  // Cuts off the start-up lines, which makes the traces of two runs comparable. Without any chart
  // the result is empty, so callers must rule that out before they compare.
  const std::size_t at = trace.find("Company Code=");
  return at == std::string::npos ? std::string() : trace.substr(at);
}

TEST(Session, TheLastChartIsReopenedAsNewDrawsIt) {
  TTempDir start;
  WriteMarket(start);
  // A first start: nothing kept, nothing traced beyond what is documented.
  EXPECT_EQ(
      RunProgram(start.Path(),
                 [] {
                   TChartWindow* w = MainWindow();
                   if (w->Company.Shown) ::_exit(92);
                   // Typed in lower case on purpose: the title and the session file must both show
                   // the code as ABC.
                   NewWithCode("abc");
                   if (w->windowTitle() != QString("ABC \u2014 ABC MINING LIMITED \u2014 "
                                                   "Quorvel 1.0"))
                     ::_exit(94);
                   // A view of its own: three days a window, the newest
                   // in view the Wednesday.
                   w->Chart()->SetViewState(
                       {static_cast<int16_t>(w->Chart()->WindowRect().width() / 3), 0, true, true});
                   // Labels are switched off here so that the next start has a setting to bring
                   // back that differs from a plain chart.
                   w->CmLabels(false);
                   w->close();
                 }),
      0);
  const std::string first = start.Read("trace.txt");
  EXPECT_EQ(first.substr(0, first.find("Company Code=")), "QV 1.0\n");
  const std::string session = start.Read("quorvel.ini");
  EXPECT_NE(session.find("LastCompany=ABC\n"), std::string::npos) << session;
  // The days run from Monday 3 to Friday 7 March. Three of them fit the window from scroll
  // position 0, that is 3, 4 and 5 March, so the newest in view is 19970305.
  EXPECT_NE(session.find("NewestDayInView=19970305\n"), std::string::npos) << session;

  // The next start draws it again, the view as it was.
  EXPECT_EQ(RunProgram(start.Path(),
                       [] {
                         // A restored chart is not there yet when the window is first shown,
                         // unlike one made through New, so the checks have to wait for it.
                         WhenCharted([] {
                           TChartWindow* w = MainWindow();
                           if (w->Company.Code != "ABC") ::_exit(95);
                           if (w->Chart()->Scroller().XPos != 0 || w->Chart()->LabelsShown())
                             ::_exit(96);
                           // The same integer division as when the view was set, so the widths
                           // match exactly as long as the window has the same size in both runs.
                           if (w->Chart()->DayWidth() != w->Chart()->WindowRect().width() / 3)
                             ::_exit(97);
                           if (!w->windowTitle().startsWith("ABC ")) ::_exit(98);
                           w->close();
                         });
                       }),
            0);
  // Taken now because the next run writes its trace to the same file.
  const std::string restored = TraceOfChart(start);

  // What New of ABC traces with the cache now present, after --no-restore.
  EXPECT_EQ(RunProgram(start.Path(),
                       [] {
                         TChartWindow* w = MainWindow();
                         // The session file still names ABC at this point, so an empty window
                         // shows that --no-restore was obeyed.
                         if (w->Company.Shown || w->windowTitle() != "Quorvel 1.0") ::_exit(92);
                         NewWithCode("ABC");
                         w->close();
                       },
                       {"--trace", "trace.txt", "--no-restore"}),
            0);
  // Two empty traces would also be equal, so the restored one must first be shown to hold a chart.
  EXPECT_NE(restored, "");
  EXPECT_EQ(restored, TraceOfChart(start));
  const std::string trace = start.Read("trace.txt");
  EXPECT_EQ(trace.substr(0, trace.find("Company Code=")), "QV 1.0\n");
}

TEST(Session, ACompanyGoneReopensNothingAndSaysSo) {
  TTempDir start;
  WriteMarket(start);
  start.Write("quorvel.ini", "[Chart]\nLastCompany=GONE\n");
  EXPECT_EQ(RunProgram(start.Path(),
                       [] {
                         // Gives the event loop a turn before the checks, so that they do not run
                         // ahead of work that start-up has left to it.
                         QTimer::singleShot(0, [] {
                           TChartWindow* w = MainWindow();
                           if (w->Company.Shown || w->MarketShown) ::_exit(92);
                           if (w->HintNote.find("GONE") == std::string::npos) ::_exit(93);
                           // Charting another company ends the note.
                           NewWithCode("XYZ");
                           if (!w->HintNote.empty()) ::_exit(94);
                           w->close();
                         });
                       }),
            0);
  const std::string trace = start.Read("trace.txt");
  // Only the version line may stand before XYZ's chart: the failed attempt at GONE is told in the
  // hint and leaves nothing in the trace.
  EXPECT_EQ(trace.substr(0, trace.find("Company Code=XYZ")), "QV 1.0\n");
}

TEST(Session, RestoringTurnedOffInTheMenuStaysOff) {
  TTempDir start;
  WriteMarket(start);
  start.Write("quorvel.ini", "[Chart]\nLastCompany=ABC\n");
  EXPECT_EQ(RunProgram(start.Path(),
                       [] {
                         WhenCharted([] {
                           TChartWindow* w = MainWindow();
                           QAction* toggle = w->Session->RestoreAction();
                           // The session file has no Restore line, so a checked entry here shows
                           // that restoring is on by default.
                           if (!toggle->isChecked()) ::_exit(92);
                           toggle->trigger();
                           w->close();
                         });
                       }),
            0);
  EXPECT_NE(start.Read("quorvel.ini").find("Restore=false\n"), std::string::npos);
  EXPECT_EQ(RunProgram(start.Path(),
                       [] {
                         QTimer::singleShot(0, [] {
                           TChartWindow* w = MainWindow();
                           if (w->Company.Shown || w->Session->RestoreAction()->isChecked())
                             ::_exit(93);
                           w->close();
                         });
                       }),
            0);
  // The second run's whole trace is the version line, so no chart was drawn at any time before the
  // close.
  EXPECT_EQ(start.Read("trace.txt"), "QV 1.0\n");
}

QAction* MenuEntry(QMenu* menu, int number) {
  // Entries count from 1, as their shortcuts do, and number must be at least 1. Past the end of
  // the menu the result is null.
  const QList<QAction*> actions = menu->actions();
  return number <= actions.size() ? actions[number - 1] : nullptr;
}

TEST(Session, RecentEntriesDoWhatNewAndSetupDo) {
  TTempDir start;
  WriteMarket(start, "other");
  // Written second so that qv.dat names data, while other stays on disk as a directory to switch
  // to.
  WriteMarket(start, "data");
  start.Write("quorvel.ini", "[RecentCompanies]\n1=XYZ\n2=ABC\n[RecentDataDirectories]\n1=" +
                                 start.File("gone") + "\n2=" + start.File("other") + "\n");
  EXPECT_EQ(RunProgram(start.Path(),
                       [] {
                         TChartWindow* w = MainWindow();
                         QMenu* companies = w->Session->RecentCompaniesMenu();
                         QAction* abc = MenuEntry(companies, 2);
                         if (!abc || abc->shortcut() != QKeySequence("Ctrl+2") ||
                             !abc->text().contains("ABC"))
                           ::_exit(92);
                         abc->trigger();
                         if (!w->Company.Shown || w->Company.Code != "ABC") ::_exit(93);
                         // Now first, with Ctrl+1, and named as the names list has it.
                         QAction* first = MenuEntry(companies, 1);
                         if (first->shortcut() != QKeySequence("Ctrl+1") ||
                             first->text() != "&1 ABC    ABC MINING LIMITED")
                           ::_exit(94);
                         // A directory that is gone: Setup's message, and the old one stays.
                         QMenu* dirs = w->Session->RecentDataDirsMenu();
                         // Armed before the entry is triggered, because the message box holds up
                         // trigger() until it is accepted.
                         QTimer::singleShot(20, [] {
                           auto* box =
                               qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           if (!box || box->windowTitle() != "Directory Not Found") ::_exit(95);
                           box->accept();
                         });
                         MenuEntry(dirs, 1)->trigger();
                         if (w->Globals().DataDir != "data") ::_exit(96);
                         MenuEntry(dirs, 2)->trigger();
                         w->close();
                       },
                       {"--trace", "trace.txt", "--no-restore"}),
            0);
  // Chosen as in Setup: kept in qv.dat, and first in the list.
  EXPECT_NE(start.Read("qv.dat").find(start.File("other") + "\r\n"), std::string::npos);
  const std::string session = start.Read("quorvel.ini");
  // The chosen company moves to the front and is not listed twice: XYZ, ABC becomes ABC, XYZ.
  EXPECT_NE(session.find("[RecentCompanies]\n1=ABC\n2=XYZ\n"), std::string::npos) << session;
  // The directory that was refused keeps its entry and merely drops behind the one that was taken.
  EXPECT_NE(session.find("[RecentDataDirectories]\n1=" + start.File("other") +
                         "\n2=" + start.File("gone") + "\n"),
            std::string::npos)
      << session;
  const std::string trace = start.Read("trace.txt");
  EXPECT_NE(trace.find("Company Code=ABC\nReturn Value=1\n"), std::string::npos);
}

// A session file that is no good costs nothing but itself.
TEST(Session, ABadSessionFileIsPassedOverWithOneTraceLine) {
  struct TCase {
    const char* label;
    std::function<void(const TTempDir&)> make;
    const char* traced;
  };
  // Each case fails at a different stage: the kind of file, its size (1 << 20 is 1048576 bytes,
  // over the 65536 allowed) and its single lines. Opening a fifo for plain reading waits for a
  // writer, so the first case would also show a program that hangs.
  const TCase cases[] = {
      {"fifo", [](const TTempDir& d) { ::mkfifo(d.File("quorvel.ini").c_str(), 0600); },
       "quorvel.ini: not a regular file, ignored\n"},
      {"huge", [](const TTempDir& d) { d.Write("quorvel.ini", std::string(1 << 20, '[')); },
       "quorvel.ini: larger than 65536 bytes, ignored\n"},
      {"corrupt",
       [](const TTempDir& d) {
         d.Write("quorvel.ini", "[Chart]\nLastCompany=\x01\nDayWidth=0\nLabels=false\n");
       },
       "quorvel.ini: lines 2, 3 ignored\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    TTempDir start;
    WriteMarket(start);
    c.make(start);
    EXPECT_EQ(RunProgram(start.Path(), [] { MainWindow()->close(); }), 0);
    EXPECT_EQ(start.Read("trace.txt"), std::string("QV 1.0\n") + c.traced);
    // Ten characters are the eight digits of the date and its line end. The settings are filled in
    // and saved whatever state the session file is in.
    EXPECT_EQ(start.Read("qv.dat").substr(0, 10), "19970303\r\n");
    // Written anew, whole.
    EXPECT_NE(start.Read("quorvel.ini").find("[Chart]\nRestore=true\n"), std::string::npos);
  }
}

TEST(Session, ASessionThatCannotBeWrittenIsSaidAtTheClose) {
  TTempDir start;
  WriteMarket(start);
  // Nothing can be renamed over a directory.
  std::filesystem::create_directory(start.File("quorvel.ini"));
  bool told = false;
  EXPECT_EQ(RunProgram(start.Path(),
                       [&told] {
                         QTimer::singleShot(20, [&told] {
                           auto* box =
                               qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           if (!box || box->windowTitle() != "Session Not Saved") ::_exit(92);
                           told = true;
                           box->accept();
                         });
                         MainWindow()->close();
                         // Checked inside the child: told is set in the child's copy of the
                         // variable, and the parent's stays false. close() returns after the box
                         // is accepted, so the flag is settled here.
                         if (!told) ::_exit(93);
                       }),
            0);
  // The trace holds only the complaint from reading at the start; the failure to write is told in
  // the box.
  EXPECT_EQ(start.Read("trace.txt"), "QV 1.0\nquorvel.ini: not a regular file, ignored\n");
  // The settings file is written all the same.
  EXPECT_EQ(start.Read("qv.dat").substr(0, 10), "19970303\r\n");
}

TEST(Session, AKeptWindowComesBackWhereItWas) {
  TTempDir start;
  WriteMarket(start, "other");
  WriteMarket(start);
  start.Write("quorvel.ini", "[Window]\nGeometry=30,40,500,300\nMaximized=false\n");
  // The data directory given at start writes the session before the window
  // is shown: with the place kept, not the unshown window's.
  EXPECT_EQ(RunProgram(start.Path(),
                       [&start] {
                         // Read while the program runs, before the close writes the file again, so
                         // this sees what start-up left there.
                         if (start.Read("quorvel.ini").find("Geometry=30,40,500,300\n") ==
                             std::string::npos)
                           ::_exit(91);
                         TChartWindow* w = MainWindow();
                         // The run is started with --no-restore, so that option holds back the
                         // chart but not the window's place.
                         if (w->isMaximized() || w->geometry() != QRect(30, 40, 500, 300))
                           ::_exit(92);
                         w->setGeometry(60, 70, 400, 350);
                         w->close();
                       },
                       {"--trace", "trace.txt", "--no-restore", "other"}),
            0);
  // Moved and resized in all four numbers, so a geometry left over from the start cannot pass for
  // the new one.
  EXPECT_NE(start.Read("quorvel.ini").find("Geometry=60,70,400,350\nMaximized=false\n"),
            std::string::npos);
}

}  // namespace
