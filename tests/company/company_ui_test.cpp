// The company dialogs and the New command on the real windows, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/chart_window.h"
#include "app/globals.h"
#include "app/settings.h"
#include "chart/mouse_window.h"
#include "company/code_dialog.h"
#include "company/load_dialog.h"
#include "platform/dir_services.h"
#include "platform/trace.h"
#include "resources/code_dialog_template.h"
#include "support/temp_dir.h"

namespace {

// Records the lines and dispatches pending events on each, as the console
// does; OnLine runs first, as a click arriving during that write would.
class TDispatchingTrace : public TRecordingTrace {
 public:
  // The line is recorded before anything else runs, so the hook and the event handlers already
  // find it in Lines. Dispatching here is what lets a button or a timer act in the middle of a
  // load.
  void WriteLine(std::string_view line) override {
    TRecordingTrace::WriteLine(line);
    if (OnLine) OnLine(Lines.back());
    QCoreApplication::processEvents();
  }
  // rfind with position 0 can match only at the start of the line, so this is a prefix test:
  // "Return Value=" counts the line whatever number follows.
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        Lines.begin(), Lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  std::function<void(const std::string&)> OnLine;
};

// Runs action on the modal widget once it is up.
void OnModal(std::function<void(QWidget*)> action) {
  // The timer fires at the next turn of an event loop, which is the modal widget's own. OnModal
  // must therefore be called before the command or Execute that opens the widget, and it serves
  // one widget per call. The action is copied because it runs after this function has returned.
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal widget up, the action still runs and gets null; the callers' casts then fail
    // their ASSERT_NE.
    if (modal) {
      modal->activateWindow();
      // Keys and focus changes depend on the window being active, so the action waits for that.
      EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
    }
    action(modal);
  });
}

// The blank after the code keeps "ABC" from matching a longer code such as "ABCD". "AB" does match
// the entry "AB C", and the first match in list order wins.
QListWidgetItem* Entry(QListWidget* list, const std::string& code) {
  const QString text = QString::fromStdString(code);
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text || list->item(i)->text().startsWith(text + " "))
      return list->item(i);
  return nullptr;
}

void ClickEntry(QListWidget* list, const std::string& code) {
  QListWidgetItem* item = Entry(list, code);
  // This leaves ClickEntry only; the caller goes on without a click.
  ASSERT_NE(item, nullptr) << code;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

std::vector<std::string> EntryTexts(QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

// Writes Monday 19970303 to Friday 19970307. The day's digit ends ABC's close and volume, so each
// day can be told apart: day 3 has 1.283 and 4563, day 7 has 1.287 and 4567. The codes are written
// out of order, so a sorted list is the dialog's doing.
void WriteWeek(const TTempDir& dir) {
  for (int day = 3; day <= 7; ++day) {
    // The fixed zero before the digit holds for days 1 to 9 only.
    const std::string d = "1997030" + std::to_string(day);
    dir.Write("data/" + d + ".TXT", "DEF," + d + ",2,2,2,2,2\r\nABC," + d + ",1.25,1.3,1.2,1.28" +
                                        std::to_string(day) + ",456" + std::to_string(day) +
                                        "\r\nAB C," + d + ",1,1,1,1,1\r\n");
  }
  dir.Write("data/names.txt", "\"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"\r\n");
}

TEST(CodeDialog, ListsTheCodesAndCopiesTheSelectedOneOnEveryNotification) {
  TTempDir start;
  WriteWeek(start);
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  g.DataDir = "data";
  // The files are written as .TXT, so finding them with this extension depends on a lookup that
  // passes over the case.
  g.DataExt = "txt";
  g.NamesFile = "names.txt";
  g.PeriodFrom = 19970303;
  // A Sunday, for which WriteWeek makes no file; the codes have to come from an earlier day.
  g.PeriodTo = 19970309;
  g.NewestDate = 19970307;
  // The name in the expected entry is put into the collection here; this test does not call for
  // names.txt to be read.
  g.CodeList.Insert(std::make_shared<TCodeItem>("ABC", "ABC MINING LIMITED"));

  std::vector<std::string> entries, copied;
  OnModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QListWidget* list = dialog->ListBox(kCodeDialogList);
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(kCodeDialogCodeEdit));
    entries = EntryTexts(list);
    ClickEntry(list, "ABC");
    copied.push_back(edit->text().toStdString());
    // Typing, then moving the focus back into the list, copies the entry again.
    edit->setFocus();
    QTest::keyClicks(edit, "XYZ");
    copied.push_back(edit->text().toStdString());
    list->setFocus();
    copied.push_back(edit->text().toStdString());
    ClickEntry(list, "AB");
    copied.push_back(edit->text().toStdString());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdOk)), Qt::LeftButton);
  });
  // Creating the dialog after OnModal is fine, since the timer waits for the loop that Execute
  // starts.
  TCodeDialog dialog(nullptr, g);
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Chart");
  EXPECT_EQ(entries, (std::vector<std::string>{"AB C          ", "ABC          ABC MINING LIMITED",
                                               "DEF          "}));
  EXPECT_EQ(copied, (std::vector<std::string>{"ABC", "ABCXYZ", "ABC", "AB"}));
  // The typed "abc" replaced the clicked "AB" and is stored in capitals.
  EXPECT_EQ(g.SelectedCode, "ABC");
  EXPECT_TRUE(g.LongNames);
  EXPECT_EQ(CurrentDir(), start.Path());
}

class NewCommandTest : public testing::Test {
 protected:
  // inside is already built when this body runs, so the relative qv.dat is found in start. The
  // settings must be in g before the window is created and set up from it.
  NewCommandTest() {
    WriteWeek(start);
    start.Write("qv.dat", "19970303\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
    ReadSettings(g);
    window = std::make_unique<TChartWindow>(g);
    window->SetupWindow();
    window->show();
    QApplication::processEvents();
  }

  // Chooses New, then picks code from the list (or cancels) and presses OK.
  void New(const std::string& code) {
    // An empty code stands for Cancel. The step is queued first because trigger blocks until the
    // dialog is done; it returns after the load as well, so the tests can check the outcome
    // straight after New.
    OnModal([code](QWidget* modal) {
      auto* dialog = qobject_cast<TCodeDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      if (code.empty()) {
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdCancel)), Qt::LeftButton);
        return;
      }
      ClickEntry(dialog->ListBox(kCodeDialogList), code);
      QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdOk)), Qt::LeftButton);
    });
    window->CommandAction(TChartWindow::kCmNew)->trigger();
  }

  // Destruction runs from the bottom up: the window goes while g, the trace and the current
  // directory it works with still exist.
  TTempDir start;
  TCurrentDirGuard inside{start.Path()};
  TDispatchingTrace trace;
  TGlobals g;
  std::unique_ptr<TChartWindow> window;
};

TEST_F(NewCommandTest, LoadsThePickedCompanyAndStartsTheMarketOnce) {
  New("ABC");
  // The result line shows 1 for OK; the cancelled New further down shows 2. Prices appear in
  // thousandths, so 1.25 and 1.283 become 1250 and 1283.
  EXPECT_EQ(std::vector<std::string>(trace.Lines.begin(), trace.Lines.begin() + 3),
            (std::vector<std::string>{"Company Code=ABC", "Return Value=1",
                                      ">>>   ABC 1250  1283  4563    19970303  "}));
  EXPECT_EQ(trace.Count(">>>   ABC "), 5);
  ASSERT_EQ(g.CompanySeries.Count(), 5);
  // Index 4 is Friday the 7th: its close 1.287 is held as 1287, and R4 holds the date itself.
  EXPECT_EQ(static_cast<long double>(g.CompanySeries.At(4).R2), 1287);
  EXPECT_EQ(static_cast<long double>(g.CompanySeries.At(4).R4), 19970307);
  EXPECT_TRUE(window->CompanyShown);
  // Five points sharing 800 give 160 each.
  EXPECT_EQ(window->DayWidth, 160);
  EXPECT_EQ(window->Readout->CodeText, "ABC");
  // The load dialog must be gone by the time the command returns, not merely hidden.
  EXPECT_EQ(window->findChild<TLoadDialog*>(), nullptr);
  EXPECT_EQ(CurrentDir(), start.Path());
  EXPECT_TRUE(window->MarketShown);
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);

  // With the market shown, New reloads the company only.
  New("DEF");
  EXPECT_EQ(trace.Count("Company Code=DEF"), 1);
  EXPECT_EQ(static_cast<long double>(g.CompanySeries.At(0).R1), 2000);
  EXPECT_EQ(window->Readout->CodeText, "DEF");
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);

  // Nor while the market is being built (a New from inside its run).
  window->MarketShown = false;
  // With MarketShown cleared, the busy flag alone has to keep New from starting the market a
  // second time.
  window->MarketBusy = true;
  New("ABC");
  EXPECT_TRUE(window->CompanyShown);
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 1);
  window->MarketBusy = false;

  // Cancel in the selection dialog: no load, and the chart, the readout and
  // the selected code stay as they were; the trace lines are written as before.
  const int points = g.CompanySeries.Count();
  // A load of this week would set 160, so a width still at 33 proves that cancelling recalculated
  // nothing.
  window->DayWidth = 33;
  New("");
  // The cancelled command traces an empty code, while g.SelectedCode keeps the one loaded last.
  EXPECT_EQ(std::vector<std::string>(trace.Lines.end() - 2, trace.Lines.end()),
            (std::vector<std::string>{"Company Code=", "Return Value=2"}));
  EXPECT_TRUE(window->CompanyShown);
  EXPECT_EQ(g.SelectedCode, "ABC");
  EXPECT_EQ(g.CompanySeries.Count(), points);
  // 1250 is ABC's first open; DEF's would be 2000.
  EXPECT_EQ(static_cast<long double>(g.CompanySeries.At(0).R1), 1250);
  EXPECT_EQ(window->Readout->CodeText, "ABC");
  EXPECT_EQ(window->DayWidth, 33);
}

// The focus starts in the code field: what the user types first is the code.
TEST_F(NewCommandTest, TypingAtOnceEntersTheCode) {
  OnModal([](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The widget that gets the keys whenever the dialog is the active window.
    QWidget* focus = dialog->focusWidget();
    ASSERT_EQ(focus, dialog->Control(kCodeDialogCodeEdit));
    QTest::keyClicks(focus, "abc");
    // Return in the edit box has to act as OK, since the step presses no button.
    QTest::keyClick(focus, Qt::Key_Return);
  });
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(g.SelectedCode, "ABC");
  EXPECT_TRUE(window->CompanyShown);
}

// A code that no day file of the period holds: said after the load, and the
// chart shown before stays.
TEST_F(NewCommandTest, ACodeFoundOnNoDayIsReportedAndThePreviousChartStays) {
  // Loads a chart first, so that there is something for the failed load to leave alone.
  New("ABC");
  ASSERT_TRUE(window->CompanyShown);
  std::string caption, text;
  OnModal([](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->SetItemText(kCodeDialogCodeEdit, "zzz");
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdOk)), Qt::LeftButton);
  });
  // The message box comes only after the code dialog has closed and the load has run, too late for
  // a single-shot step. The timer therefore polls, and ticks that find another modal widget or
  // none do nothing.
  QTimer* boxWatch = new QTimer(window.get());
  QObject::connect(boxWatch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle().toStdString();
      text = box->text().toStdString();
      EXPECT_EQ(box->parentWidget(), window.get());
      // The command waits in the box's own loop, so trigger returns only once the box is closed.
      box->accept();
    }
  });
  boxWatch->start(5);
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  // The window outlives this test body and would keep its child timer running; deleting it here
  // ends the ticks before the captured strings go out of scope.
  delete boxWatch;
  EXPECT_EQ(caption, "Code Not Found");
  EXPECT_EQ(text, "ZZZ\nThis company code is in no day file from 19970303 to 19970307.");
  // The load walks all five days before the code is given up, one trace line for each.
  EXPECT_EQ(trace.Count(">>>   ZZZ "), 5);
  EXPECT_TRUE(window->CompanyShown);
  EXPECT_EQ(g.SelectedCode, "ABC");
  EXPECT_EQ(window->Readout->CodeText, "ABC");
  ASSERT_EQ(g.CompanySeries.Count(), 5);
  // The points are ABC's again, or still: Friday's close of 1287, not the zeros loaded for ZZZ.
  EXPECT_EQ(static_cast<long double>(g.CompanySeries.At(4).R2), 1287);
}

TEST_F(NewCommandTest, CancelDuringTheLoadLeavesNoSeries) {
  trace.OnLine = [&](const std::string& line) {
    // Picks out the second day's line, so the click falls while the load is under way with three
    // days still to come.
    if (line != ">>>   ABC 1250  1284  4564    19970304  ") return;
    auto* dialog = window->findChild<TLoadDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The code replaces "Searching..." one day after the company is first found, so it is already
    // shown at the second day.
    EXPECT_EQ(dialog->ItemText(274), "ABC");
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdCancel)), Qt::LeftButton);
  };
  New("ABC");
  // The day being traced when Cancel was clicked is complete; the walk stops before the third. The
  // two points loaded by then are dropped, and the market is not started.
  EXPECT_EQ(trace.Count(">>>   ABC "), 2);
  EXPECT_EQ(g.CompanySeries.Count(), 0);
  EXPECT_FALSE(window->CompanyShown);
  EXPECT_FALSE(window->MarketShown);
  EXPECT_EQ(trace.Count("Creating Averages.QV"), 0);
  EXPECT_EQ(CurrentDir(), start.Path());
}

TEST_F(NewCommandTest, ASecondNewWhileTheDialogIsOpenIsIgnored) {
  OnModal([&](QWidget* first) {
    // Should a second dialog open, close it so that the test fails, not hangs.
    QTimer::singleShot(100, [first] {
      // The pointer to the first dialog is only compared, not followed, so a late tick does no
      // harm once that dialog has closed.
      if (QWidget* other = QApplication::activeModalWidget(); other && other != first)
        qobject_cast<QDialog*>(other)->reject();
    });
    // Triggered from inside the first dialog's loop. An ignored command returns at once and leaves
    // the first dialog as the active modal widget.
    window->CommandAction(TChartWindow::kCmNew)->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), first);
    qobject_cast<QDialog*>(first)->reject();
  });
  window->CommandAction(TChartWindow::kCmNew)->trigger();
  // One result line means that the second command never got as far as a dialog result.
  EXPECT_EQ(trace.Count("Return Value="), 1);
}

TEST(NewCommand, ReportsADataDirectoryWithoutDayFiles) {
  TTempDir start;
  // Makes the data directory exist while holding nothing that matches the extension, so the
  // failure is about files and not the directory.
  start.Write("data/readme.txt", "");
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  TCurrentDirGuard inside(start.Path());
  TRecordingTrace trace;
  TGlobals g;
  ReadSettings(g);
  TChartWindow window(g);
  window.SetupWindow();
  window.show();
  std::string caption, text;
  OnModal([&](QWidget* modal) {
    // The message box must be the first modal widget to appear; a code dialog in its place would
    // fail this cast.
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle().toStdString();
    text = box->text().toStdString();
    box->accept();
  });
  window.CommandAction(TChartWindow::kCmNew)->trigger();
  EXPECT_EQ(caption, "Files Not Found");
  // The text is the search pattern, built from the directory and extension in qv.dat.
  EXPECT_EQ(text, "data/*.TXT");
  // Not even "Company Code=" is written, so the command ends before the selection step.
  EXPECT_TRUE(trace.Lines.empty());
  EXPECT_FALSE(window.CompanyShown);
}

}  // namespace
