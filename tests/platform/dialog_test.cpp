/*
 * Exercises template-built dialogs and message boxes through real widgets and simulated input.
 * Most tests use one probe template, whose dialog class records the calls made to its overridden
 * hooks. Modal calls block until the box closes, so their checks are handed to a TModalDriver
 * beforehand and run while the box is open. The other dialog tests act on the dialog directly and
 * deliver pending events themselves where needed.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "support/modal_driver.h"

namespace {

// Tests fetch these controls by id, so the two must differ from each other and from the OK and
// Cancel ids.
constexpr int kEdit = 10;
constexpr int kList = 20;

// The order of the controls matters: tests pick the static texts by position, and a mnemonic label
// is tied to the control that follows it. The long caption has a box only 20 units wide, which
// forces the layout to grow.
const TDialogTemplate kProbeTemplate{
    .Name = "PROBE",
    .Caption = "Probe",
    .FontName = "Helv",
    .FontSize = 10,
    .X = 10,
    .Y = 10,
    .Width = 150,
    .Height = 100,
    .Controls =
        {
            {TControlKind::Static, -1, "&Name:", 4, 4, 30, 10},
            {TControlKind::Edit, kEdit, "", 36, 4, 60, 12},
            {TControlKind::Static, -1, "Fish && &Chips", 4, 20, 60, 10},
            {TControlKind::ListBox, kList, "", 4, 32, 90, 60, kStyleNotify | kStyleBorder},
            {TControlKind::Static, -1, "A caption far too long for its box", 100, 50, 20, 10},
            {TControlKind::DefaultPushButton, kIdOk, "OK", 100, 4, 40, 14},
            {TControlKind::PushButton, kIdCancel, "Cancel", 100, 22, 40, 14},
        },
};

// Counts the setup calls and keeps the id of each list notification in order, so tests can check
// both that a hook ran and how often.
class TProbeDialog : public TDialog {
 public:
  TProbeDialog() : TDialog(nullptr, kProbeTemplate) {}
  int SetupCount = 0;
  std::vector<int> Notified;

 protected:
  void SetupWindow() override {
    ++SetupCount;
    // The three rows are relied on later, by the row count, the row height and the click on the
    // second item.
    ListBox(kList)->addItems({"one", "two", "three"});
  }
  void ListNotify(int id) override { Notified.push_back(id); }
};

// The static texts share the id -1, so they are found by their position among the dialog's direct
// child labels. The index must exist, since at() does not tolerate one out of range.
QLabel* LabelAt(TDialog& dialog, int index) {
  return dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).at(index);
}

// Gives null when the control is no push button. Callers dereference the result directly, so they
// must pass a button's id.
QPushButton* Button(TDialog& dialog, int id) {
  return qobject_cast<QPushButton*>(dialog.Control(id));
}

TEST(Dialog, ModalRunEndsWithOneForOkAndTwoForEveryWayOfCancelling) {
  struct TCase {
    const char* way;
    std::function<void(TProbeDialog&)> act;
    int result;
  } cases[] = {
      {"OK button", [](TProbeDialog& d) { Button(d, kIdOk)->click(); }, kIdOk},
      {"Return in the edit presses the default button",
       [](TProbeDialog& d) { QTest::keyClick(d.Control(kEdit), Qt::Key_Return); }, kIdOk},
      {"Cancel button", [](TProbeDialog& d) { Button(d, kIdCancel)->click(); }, kIdCancel},
      {"Escape", [](TProbeDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, kIdCancel},
      {"title bar close", [](TProbeDialog& d) { d.close(); }, kIdCancel},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.way);
    // A fresh dialog for each way keeps the setup count at one and carries no earlier result over.
    TProbeDialog dialog;
    // The driver must be in place before Execute, which returns only once the dialog has ended.
    // The step runs inside that call, so capturing locals by reference is sound.
    TModalDriver driver({[&](QWidget* modal) {
      EXPECT_EQ(modal, &dialog);
      EXPECT_EQ(dialog.SetupCount, 1);
      c.act(dialog);
    }});
    EXPECT_EQ(dialog.Execute(), c.result);
    // Without this count, a step that was skipped would take its expectations with it unnoticed.
    EXPECT_EQ(driver.StepsRun(), 1u);
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST(Dialog, ModelessDialogIsSetUpOnceAndDeletedWhenClosed) {
  // The test never deletes the dialog: closing it must do so, and the QPointer shows when that has
  // happened.
  QPointer<TProbeDialog> dialog = new TProbeDialog;
  dialog->ShowModeless();
  QApplication::processEvents();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->SetupCount, 1);
  // The list box shows whole rows only.
  QListWidget* list = dialog->ListBox(kList);
  EXPECT_EQ(list->count(), 3);
  // The frame takes its width at the top and at the bottom. With rows of 15 pixels and a frame of
  // 1, a height of 62 leaves 60, exactly four rows.
  EXPECT_EQ((list->height() - 2 * list->frameWidth()) % list->sizeHintForRow(0), 0);
  // Escape cancels a modeless dialog too.
  QTest::keyClick(dialog.data(), Qt::Key_Escape);
  // A posted deletion is not delivered by processEvents, so it is sent explicitly before the
  // pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

TEST(Dialog, ListBoxNotifiesSelectionClicksAndFocusChanges) {
  TProbeDialog dialog;
  dialog.show();
  dialog.activateWindow();
  // Keyboard focus takes effect only in the active window, so the focus steps below would mean
  // nothing without this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QListWidget* list = dialog.ListBox(kList);
  // Forgets earlier notifications, acts, then drains the event queue so that late ones count too.
  // The emptiness test is needed because all_of is true for an empty range. Repeated notifications
  // are accepted, as long as each names the list.
  auto notifiedBy = [&](const std::function<void()>& act) {
    dialog.Notified.clear();
    act();
    QApplication::processEvents();
    return !dialog.Notified.empty() && std::all_of(dialog.Notified.begin(), dialog.Notified.end(),
                                                   [](int id) { return id == kList; });
  };
  // The order of the steps matters: the list gains the focus here and must still have it at the
  // end for the move to the edit to count as focus out.
  EXPECT_TRUE(notifiedBy([&] { list->setFocus(Qt::TabFocusReason); })) << "focus in";
  EXPECT_TRUE(notifiedBy([&] { QTest::keyClick(list, Qt::Key_Down); })) << "selection";
  // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport and not
  // to the list itself.
  const QPoint second = list->visualItemRect(list->item(1)).center();
  EXPECT_TRUE(notifiedBy([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second); }))
      << "click";
  EXPECT_TRUE(notifiedBy([&] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second); }))
      << "double click";
  EXPECT_TRUE(notifiedBy([&] { dialog.Control(kEdit)->setFocus(Qt::TabFocusReason); }))
      << "focus out";
  EXPECT_TRUE(notifiedBy([] {}) == false) << "nothing happened, nothing notified";
}

TEST(Dialog, StaticTextsShowMnemonicsAndFitTheirControls) {
  TProbeDialog dialog;
  QLabel* name = LabelAt(dialog, 0);
  QLabel* chips = LabelAt(dialog, 1);
  QLabel* tooLong = LabelAt(dialog, 2);
  // A mnemonic label moves the focus to the next control that is no label.
  EXPECT_EQ(name->buddy(), dialog.Control(kEdit));
  EXPECT_EQ(chips->buddy(), dialog.Control(kList));
  // Without a mnemonic the text is shown as it reads, "&&" as one ampersand.
  EXPECT_EQ(tooLong->buddy(), nullptr);
  EXPECT_EQ(tooLong->text().toStdString(), "A caption far too long for its box");

  // The dialog's units grow until the longest caption fits its box, and the
  // rest of the dialog keeps its proportions.
  const QFontMetrics metrics(dialog.font());
  for (QLabel* label : {name, chips, tooLong}) {
    QString shown = label->text();
    if (label->buddy()) shown.remove(shown.indexOf('&'), 1);
    shown.replace("&&", "&");
    EXPECT_LE(metrics.horizontalAdvance(shown), label->width()) << shown.toStdString();
  }
  // The template is 150 units wide and this label 20, so a dialog of 600 pixels needs a label of
  // about 80. The tolerance of 2 allows for rounding to whole pixels.
  EXPECT_NEAR(dialog.width() * 20.0 / 150.0, tooLong->width(), 2.0);
  for (int id : {kIdOk, kIdCancel}) {
    QPushButton* button = Button(dialog, id);
    // Strictly less, so that some room is left beside the caption.
    EXPECT_LT(metrics.horizontalAdvance(button->text()), button->width());
  }
}

TEST(Dialog, FileNamesKeepTheirBytesAndShowTheirCharacters) {
  TProbeDialog dialog;
  // The literal is split because a hex escape swallows all hex digits after it, and the "be" that
  // follows would be read as part of \xBC.
  const std::string name =
      "/tmp/Kurs\xC3\xBC"
      "bersicht 1997";  // UTF-8
  dialog.SetItemFileName(kEdit, name);
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Control(kEdit))->text(),
            QString::fromUtf8("/tmp/Kurs\xC3\xBC"
                              "bersicht 1997"));
  EXPECT_EQ(dialog.ItemFileName(kEdit), name);
  // Plain texts stay 8-bit, one byte per character.
  dialog.SetItemText(kEdit, "caf\xE9");
  // A lone 0xE9 is not valid UTF-8, so this round trip would fail if plain texts were decoded the
  // way file names are.
  EXPECT_EQ(dialog.ItemText(kEdit), "caf\xE9");
}

TEST(Dialog, MessageBoxHasCaptionTextOneOkButtonAndTheIconOfItsKind) {
  QWidget owner;
  // The pixmap's content does not matter, only that the owner has an icon for the About box to
  // show.
  owner.setWindowIcon(QIcon(QPixmap(16, 16)));
  const std::vector<std::pair<TMessageKind, QMessageBox::Icon>> kinds = {
      {TMessageKind::Warning, QMessageBox::Warning},
      {TMessageKind::Critical, QMessageBox::Critical},
      {TMessageKind::Information, QMessageBox::Information},
      {TMessageKind::About, QMessageBox::NoIcon},
  };
  for (const auto& [kind, icon] : kinds) {
    TModalDriver driver;
    // The bindings are copied into named captures because lambdas could not capture structured
    // bindings directly before C++20.
    driver.InspectMessage = [&, kind = kind, icon = icon](QMessageBox* box) {
      EXPECT_EQ(box->parentWidget(), &owner);
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->icon(), icon);
      // The About box shows the program's icon in place of a standard one.
      EXPECT_FALSE(box->iconPixmap().isNull()) << static_cast<int>(kind);
      EXPECT_EQ(box->buttons().size(), 1);
      // ASSERT leaves only this lambda, which is enough to keep the next line from dereferencing
      // null.
      ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
      EXPECT_TRUE(box->button(QMessageBox::Ok)->icon().isNull());
    };
    ShowMessage(&owner, "<b>not bold</b>", "Caption", kind);
    // The driver is new for each kind, so exactly one entry means one box was shown. The tags must
    // survive as literal text.
    EXPECT_EQ(driver.Messages, std::vector<std::string>{"Caption|<b>not bold</b>"});
  }
}

}  // namespace
