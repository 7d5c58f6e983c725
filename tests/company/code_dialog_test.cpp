// The company dialog on real widgets, offscreen.
#include "company/code_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/dir_services.h"
#include "resources/code_dialog_template.h"
#include "store/globals.h"
#include "support/company_week.h"
#include "support/modal_driver.h"

namespace {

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
  g.CodeList.Insert(std::make_shared<TCodeItem>("ABC", "ABC MINING LIMITED"));

  std::vector<std::string> entries, copied;
  TModalDriver driver({[&](QWidget* modal) {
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
  }});
  TCodeDialog dialog(nullptr, g);
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Chart");
  EXPECT_EQ(entries, (std::vector<std::string>{"AB C          ", "ABC          ABC MINING LIMITED",
                                               "DEF          "}));
  EXPECT_EQ(copied, (std::vector<std::string>{"ABC", "ABCXYZ", "ABC", "AB"}));
  EXPECT_EQ(g.SelectedCode, "ABC");
  EXPECT_TRUE(g.LongNames);
  EXPECT_EQ(CurrentDir(), start.Path());
}

}  // namespace
