#include "dialogs/help_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "resources/help_dialog_template.h"
#include "support/modal_driver.h"

namespace {

std::vector<std::string> OpenAndReadHelp(const std::function<void(TDialog*)>& close) {
  std::vector<std::string> entries;
  THelpDialog dialog(nullptr);
  TModalDriver driver({[&](QWidget* modal) {
    TDialog* d = AsDialog(modal);
    QListWidget* list = d->ListBox(kHelpList);
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
    close(d);
  }});
  EXPECT_EQ(dialog.Execute(), kIdCancel);
  EXPECT_EQ(driver.StepsRun(), 1u);
  return entries;
}

TEST(HelpDialog, ListsTheHelpTextLineByLineBlanksIncluded) {
  const std::vector<std::string> entries = OpenAndReadHelp([](TDialog* d) { Press(d, kIdCancel); });
  ASSERT_EQ(entries.size(), 72u);

  std::vector<int> empty;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].empty()) empty.push_back(static_cast<int>(i) + 1);
  EXPECT_EQ(empty, (std::vector<int>{7,  11, 13, 19, 20, 27, 32, 38, 39, 40, 45,
                                     49, 52, 55, 58, 61, 62, 64, 68, 70, 71}));

  // In order, unsorted, with their blanks at either end.
  EXPECT_EQ(entries[0], "   ######### Qv 1.0 #########   ");
  EXPECT_EQ(entries[1], "This application produces closing price / Volume charts");
  EXPECT_EQ(entries[13], "## SETUP  - PERIOD ");
  EXPECT_EQ(entries[22], "   are stored.  ie C:\\STOCKS ");
  EXPECT_EQ(entries[24], "   named \"970101.asx\", \"970102.asx\" then EXTENSION =  ASX");
  EXPECT_EQ(entries[33], "   Plots the average price change and volume for the Period slected");
  EXPECT_EQ(entries[50], "          Open price is RED on the chart   ");
  EXPECT_EQ(entries[55], ">> % :    This shows the percentage change between the closing price ");
  EXPECT_EQ(entries[71], std::string(9, ' ') + std::string(42, '-'));
  EXPECT_NE(entries[62].find("Quorvel 1.0"), std::string::npos);
}

TEST(HelpDialog, EveryOpeningListsTheSameEntriesAndEveryWayOutCloses) {
  const auto first = OpenAndReadHelp([](TDialog* d) { Press(d, kIdCancel); });
  const auto second = OpenAndReadHelp([](TDialog* d) { d->close(); });
  EXPECT_EQ(first.size(), 72u);
  EXPECT_EQ(first, second);
}

}  // namespace
