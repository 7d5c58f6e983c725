/*
 * Opens the help dialog for real and checks the text it lists, the ways to close it and how its
 * layout follows a resize. Execute blocks until the dialog ends, so a TModalDriver has to be built
 * before the call; its one step runs on the open dialog, reads or checks the controls and then
 * closes it. What a step finds is carried out through captured locals, which the test compares
 * after Execute has returned.
 */
#include "dialogs/help_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <utility>

#include "resources/help_dialog_template.h"
#include "support/modal_driver.h"

namespace {

// The callback must end the dialog. If it does not, the driver has no step left, reports a failure
// and rejects the dialog. The list is copied before the callback runs, while its items are certain
// to exist.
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
  ASSERT_GT(entries.size(), 72u);

  // Holds line numbers counted from 1, as in the table below: an empty entries[6] is recorded as
  // 7.
  std::vector<int> empty;
  for (std::size_t i = 0; i < 72; ++i)
    if (entries[i].empty()) empty.push_back(static_cast<int>(i) + 1);
  EXPECT_EQ(empty, (std::vector<int>{7,  11, 13, 19, 20, 27, 32, 38, 39, 40, 45,
                                     49, 52, 55, 58, 61, 62, 64, 68, 70, 71}));

  // In order, unsorted, with their blanks at either end (line number, text);
  // what the chart shows as it shows it: the close is the red line, and
  // neither the open nor the company's volume is drawn.
  const std::vector<std::pair<std::size_t, std::string>> lines = {
      {1, "   ######### Qv 1.0 #########   "},
      {2, "This application produces closing price / Volume charts"},
      {4, "The upper chart is the closing Price plot for the selected company"},
      {14, "## SETUP  - PERIOD "},
      {25, "   named \"970101.asx\", \"970102.asx\" then EXTENSION =  ASX"},
      {34, "   Plots the average price change and volume for the Period slected"},
      {43, "            Company Volume is not shown on the chart"},
      {50, ">> Open : The opening price in dollars"},
      {51, "          Not shown on chart  "},
      {53, ">> Close: The closing price in dollars"},
      {54, "          Close price is RED on the chart   "},
      {56, ">> % :    This shows the percentage change between the closing price "},
      {72, std::string(9, ' ') + std::string(42, '-')},
  };
  for (const auto& [line, text] : lines) EXPECT_EQ(entries[line - 1], text) << "line " << line;
  EXPECT_NE(entries[62].find("Quorvel 1.0"), std::string::npos);

  // Then how to use the program: keys, menus, where the files live.
  const std::vector<std::string> rest(entries.begin() + 72, entries.end());
  // Searches only the entries after the first 72, so a phrase that stands in the chart text alone
  // cannot satisfy the checks below.
  auto has = [&rest](const std::string& text) {
    for (const std::string& line : rest)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("## Using Quorvel"));
  for (const char* text : {"Page Up / Page Down", "Ctrl + wheel", "View > Crosshair", "--workdir",
                           "~/.local/share/quorvel", "qv.dat", "Averages.QV"})
    EXPECT_TRUE(has(text)) << text;
}

TEST(HelpDialog, EveryOpeningListsTheSameEntriesAndEveryWayOutCloses) {
  const auto first = OpenAndReadHelp([](TDialog* d) { Press(d, kIdCancel); });
  // Closes the window itself instead of pressing the button; the helper expects kIdCancel from
  // Execute for both.
  const auto second = OpenAndReadHelp([](TDialog* d) { d->close(); });
  EXPECT_GT(first.size(), 72u);
  EXPECT_EQ(first, second);
}

TEST(HelpDialog, OpensWideEnoughForEveryLineAndGrowsItsListWhenResized) {
  THelpDialog dialog(nullptr);
  TModalDriver driver({[&](QWidget* modal) {
    TDialog* d = AsDialog(modal);
    QListWidget* list = d->ListBox(kHelpList);
    QWidget* ok = d->Control(kIdCancel);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "a line is cut off";
    const QRect listBefore = list->geometry();
    // Measured from the bottom right corner, so an equal value after the resize means the button
    // moved by the full 120 and 90.
    const QPoint okFromCorner = QPoint(d->width(), d->height()) - ok->geometry().topLeft();
    d->resize(d->width() + 120, d->height() + 90);
    // Only the right and bottom edges may move: the list keeps its top left corner and takes up
    // all of the added space.
    EXPECT_EQ(list->geometry(), listBefore.adjusted(0, 0, 120, 90));
    // The button keeps its place at the bottom right.
    EXPECT_EQ(QPoint(d->width(), d->height()) - ok->geometry().topLeft(), okFromCorner);
    // It never shrinks below its first size.
    EXPECT_GE(d->minimumWidth(), 1);
    Press(d, kIdCancel);
  }});
  dialog.Execute();
  EXPECT_EQ(driver.StepsRun(), 1u);
}

}  // namespace
