// The company dialog on real widgets, offscreen.
#include "company/code_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <functional>

#include "company/code_entry_delegate.h"
#include "platform/dir_services.h"
#include "resources/code_dialog_template.h"
#include "store/globals.h"
#include "support/company_week.h"
#include "support/modal_driver.h"

namespace {

// Copies the texts out as plain strings, so they can still be compared after the dialog that owns
// the items has closed.
std::vector<std::string> EntryTexts(QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

TEST(CodeDialog, ListsTheCodesAndCopiesTheSelectedOneOnEveryNotification) {
  TTempDir start;
  WriteWeek(start);
  TCurrentDirGuard inside(start.Path());
  TGlobals g;
  g.DataDir = "data";
  g.DataExt = "txt";
  g.NamesFile = "names.txt";
  g.PeriodFrom = 19970303;
  g.PeriodTo = 19970309;
  g.NewestDate = 19970307;
  TCollection<TCodeItem> names{2000, 100};
  // ABC is the one code given a name here, which is why the other two expected entries end in
  // blanks.
  names.Insert(std::make_shared<TCodeItem>("ABC", "ABC MINING LIMITED"));

  std::vector<std::string> entries, copied;
  // The step runs inside Execute's modal loop, so the driver has to exist before Execute is
  // called. What it sees goes into the outer vectors and is checked once the dialog has closed.
  TModalDriver driver({[&](QWidget* modal) {
    auto* dialog = qobject_cast<TCodeDialog*>(modal);
    // A failed ASSERT in this lambda leaves the lambda, not the test; the checks after Execute
    // still run.
    ASSERT_NE(dialog, nullptr);
    QListWidget* list = dialog->ListBox(kCodeDialogList);
    auto* edit = qobject_cast<QLineEdit*>(dialog->Control(kCodeDialogCodeEdit));
    entries = EntryTexts(list);
    ClickEntry(list, "ABC");
    copied.push_back(edit->text().toStdString());
    // Typing, then moving the focus back into the list, copies the entry again.
    edit->setFocus();
    // Setting the focus selects nothing, so the keys are appended to the copied code: "ABC"
    // becomes "ABCXYZ".
    QTest::keyClicks(edit, "XYZ");
    copied.push_back(edit->text().toStdString());
    list->setFocus();
    copied.push_back(edit->text().toStdString());
    // The entry meant is "AB C", yet the edit box receives "AB": the copy ends at the first blank.
    ClickEntry(list, "AB");
    copied.push_back(edit->text().toStdString());
    edit->setFocus();
    // Without the selection the keys would be added to the "AB" already there.
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Control(kIdOk)), Qt::LeftButton);
  }});
  TCodeDialog dialog(nullptr, g, names);
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Chart");
  // A blank sorts before a letter, so "AB C" stands ahead of "ABC".
  EXPECT_EQ(entries, (std::vector<std::string>{"AB C          ", "ABC          ABC MINING LIMITED",
                                               "DEF          "}));
  EXPECT_EQ(copied, (std::vector<std::string>{"ABC", "ABCXYZ", "ABC", "AB"}));
  // OK takes the typed "abc" in capitals, not the entry "AB" clicked before it.
  EXPECT_EQ(dialog.Code(), "ABC");
  // The chosen code is the caller's to take.
  EXPECT_TRUE(dialog.LongNames());
  EXPECT_EQ(CurrentDir(), start.Path());
}

// A day file of 300 companies C000 to C299, and a dialog over it.
class CodeDialogFinding : public testing::Test {
 protected:
  // NamesFile stays unset, so the entries are bare codes and the tests can compare an item's whole
  // text with "C200" or "C123".
  CodeDialogFinding() {
    std::string day;
    for (int i = 0; i < 300; ++i) {
      // "C%03d" gives four characters for i up to 299, five with the terminator, so eight are
      // enough.
      char code[8];
      std::snprintf(code, sizeof code, "C%03d", i);
      day += std::string(code) + ",19970307,1,1,1,1,1\r\n";
    }
    start.Write("data/19970307.TXT", day);
    g.DataDir = "data";
    g.DataExt = "TXT";
    g.PeriodFrom = 19970303;
    g.PeriodTo = 19970307;
    g.NewestDate = 19970307;
  }

  // Opens the dialog (with `lastCode`), runs `step` on it, and returns its result.
  int Run(const std::string& lastCode, const std::function<void(TCodeDialog*)>& step) {
    // A step either ends the dialog itself, by Return or a double click, or leaves it open to be
    // cancelled here. The result therefore tells which happened: kIdOk shows that the step's own
    // input was accepted.
    TModalDriver driver({[&](QWidget* modal) {
      auto* dialog = qobject_cast<TCodeDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      step(dialog);
      // Execute would not return if the step left the dialog open; pressing Cancel after the step
      // has closed it is avoided by the visibility check.
      if (dialog->isVisible()) Press(dialog, kIdCancel);
    }});
    TCodeDialog dialog(nullptr, g, names, lastCode);
    const int result = dialog.Execute();
    chosen = dialog.Code();
    return result;
  }

  // The order of these members matters: inside takes its path from start, and is destroyed before
  // it, so the directory is left before its owner goes.
  TTempDir start;
  TCurrentDirGuard inside{start.Path()};
  TGlobals g;
  const TCollection<TCodeItem> names{2000, 100};
  std::string chosen;  // the code the dialog gives
};

TEST_F(CodeDialogFinding, TypingSelectsTheFirstEntryThatStartsWithItAndScrollsToIt) {
  const struct {
    const char* typed;
    const char* selected;  // "" : none
  } cases[] = {{"c2", "C200"},
               {"C25", "C250"},
               {"c299", "C299"},
               // Past the last match the selection stays where it was.
               {"C29x", "C290"},
               {"x", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string selected, shown;
    bool visible = false;
    // Each key searches anew. "C29x" passes through C000, C200 and C290, and the x then matches
    // nothing, so C290 stays selected; a lone "x" never had a match to keep.
    Run("", [&](TCodeDialog* d) {
      QListWidget* list = d->ListBox(kCodeDialogList);
      QTest::keyClicks(Edit(d, kCodeDialogCodeEdit), c.typed);
      // A list can have a current item that is not selected, so both are asked; otherwise the "x"
      // case could report an entry.
      if (QListWidgetItem* item = list->currentItem(); item && item->isSelected()) {
        selected = item->text().toStdString();
        // The whole row must lie inside the viewport; a partly scrolled row fails.
        visible = list->viewport()->rect().contains(list->visualItemRect(item));
      }
      shown = Shown(d, kCodeDialogCodeEdit);
    });
    // Selecting by typing must not copy the entry back as a click does: after "c2" the list has
    // C200 while the box still reads "c2".
    EXPECT_EQ(selected, c.selected);
    EXPECT_TRUE(selected.empty() || visible);
    // The edit box keeps what was typed.
    EXPECT_EQ(shown, c.typed);
  }
}

TEST_F(CodeDialogFinding, TheLastCodeComesUpSelectedSoEnterChartsItAndTypingReplacesIt) {
  std::string selected;
  EXPECT_EQ(Run("C123",
                [&](TCodeDialog* d) {
                  QLineEdit* edit = Edit(d, kCodeDialogCodeEdit);
                  EXPECT_TRUE(edit->hasFocus());
                  EXPECT_EQ(edit->selectedText().toStdString(), "C123");
                  selected = d->ListBox(kCodeDialogList)->currentItem()->text().toStdString();
                  QTest::keyClick(edit, Qt::Key_Return);
                }),
            kIdOk);
  EXPECT_EQ(chosen, "C123");
  EXPECT_EQ(selected, "C123");

  EXPECT_EQ(Run("C123",
                [&](TCodeDialog* d) {
                  QLineEdit* edit = Edit(d, kCodeDialogCodeEdit);
                  // The old code is selected, so the first key replaces it; otherwise the box
                  // would read "C123c7".
                  QTest::keyClicks(edit, "c7");
                  EXPECT_EQ(edit->text().toStdString(), "c7");
                  QTest::keyClick(edit, Qt::Key_Return);
                }),
            kIdOk);
  // No entry starts with C7, as the codes end at C299. OK takes the text of the box, not the entry
  // the "c" had selected.
  EXPECT_EQ(chosen, "C7");
}

TEST_F(CodeDialogFinding, ADoubleClickChoosesTheEntryAsOkWould) {
  EXPECT_EQ(Run("",
                [&](TCodeDialog* d) {
                  QListWidget* list = d->ListBox(kCodeDialogList);
                  QListWidgetItem* item = Entry(list, "C004");
                  ASSERT_NE(item, nullptr);
                  const QPoint at = list->visualItemRect(item).center();
                  // Item rectangles are in viewport coordinates, so the mouse events go to the
                  // viewport and not to the list itself.
                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                }),
            kIdOk);
  EXPECT_EQ(chosen, "C004");
}

TEST_F(CodeDialogFinding, ResizingGrowsTheListAndKeepsTheButtonsAtTheRight) {
  Run("", [&](TCodeDialog* d) {
    QListWidget* list = d->ListBox(kCodeDialogList);
    QWidget* ok = d->Control(kIdOk);
    const QRect listBefore = list->geometry();
    const int okFromRight = d->width() - ok->x();
    const QPoint okTop = ok->pos();
    d->resize(d->width() + 200, d->height() + 150);
    // The top left corner stays put and the far corner moves by exactly what the dialog gained.
    EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, 200, 150));
    EXPECT_EQ(d->width() - ok->x(), okFromRight);
    EXPECT_EQ(ok->y(), okTop.y());
    // Never below the documented size.
    d->resize(10, 10);
    // The request for 10 by 10 stops at the size the dialog opened with, so the list is back at
    // its first geometry.
    EXPECT_EQ(list->geometry(), listBefore);
  });
}

TEST(CodeEntryDelegate, SplitsAnEntryIntoItsCodeAndItsName) {
  const struct {
    const char* entry;
    const char* code;
    const char* name;
  } cases[] = {
      {"ABC          ABC MINING LIMITED", "ABC", "ABC MINING LIMITED"},
      {"ABC          ", "ABC", ""},
      {"ABC", "ABC", ""},
      // A code with a blank of its own keeps it.
      {"AB C          SOME NAME", "AB C", "SOME NAME"},
  };
  for (const auto& c : cases) {
    // The separator is the long run of blanks, not the first blank: "AB C" stays whole here,
    // whereas the edit box gets "AB" from the same entry. An entry without the run is all code and
    // has an empty name.
    const auto [code, name] = TCodeEntryDelegate::Split(c.entry);
    EXPECT_EQ(code.toStdString(), c.code) << c.entry;
    EXPECT_EQ(name.toStdString(), c.name) << c.entry;
  }
}

}  // namespace
