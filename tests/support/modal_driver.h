// Drives the modal widgets a test opens, from a timer, so that a dialog left
// open fails the test instead of hanging it.
//
// Every message box that comes up is recorded as "caption|text" and closed
// with its OK button. Whenever another modal widget (the dialog under test)
// is active, the next step runs on it; a step usually fills in the dialog and
// presses a button. A dialog still open when no step is left is a failure:
// it is cancelled. Steps run from a queued call, never inside the timer's
// own slot, so that the message boxes they open are driven too.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"

class TModalDriver : public QObject {
 public:
  using TStep = std::function<void(QWidget* modal)>;

  explicit TModalDriver(std::vector<TStep> steps = {}) : steps_(std::move(steps)) {
    connect(&timer_, &QTimer::timeout, this, &TModalDriver::Tick);
    timer_.start(2);
  }

  // "caption|text" of each message box, in the order they came up.
  std::vector<std::string> Messages;
  // Called with each message box before it is recorded and closed.
  std::function<void(QMessageBox*)> InspectMessage;
  // How many steps have run.
  std::size_t StepsRun() const { return next_; }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == pending_ || acting_.contains(modal)) return;
    pending_ = modal;
    QPointer<QWidget> target = modal;
    QMetaObject::invokeMethod(
        this,
        [this, target] {
          pending_ = nullptr;
          if (target) Act(target);
        },
        Qt::QueuedConnection);
  }

  void Act(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (InspectMessage) InspectMessage(box);
      Messages.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
    } else if (next_ < steps_.size()) {
      // Focus moves only inside the active window, and steps click and type.
      // While the window activates, events are dispatched: the step under
      // way is not started again meanwhile.
      acting_.append(modal);
      modal->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
      steps_[next_++](modal);
      acting_.removeOne(modal);
    } else {
      ADD_FAILURE() << "a modal widget was left open: " << modal->windowTitle().toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
  }

  std::vector<TStep> steps_;
  std::size_t next_ = 0;
  QPointer<QWidget> pending_;
  QList<QWidget*> acting_;
  QTimer timer_;
};

// What a step does to the dialog under test, as a user would.
inline TDialog* AsDialog(QWidget* modal) {
  auto* dialog = qobject_cast<TDialog*>(modal);
  EXPECT_NE(dialog, nullptr) << "the active modal widget is no template dialog";
  return dialog;
}
inline QLineEdit* Edit(TDialog* dialog, int id) {
  return qobject_cast<QLineEdit*>(dialog->Control(id));
}
// Types a text (UTF-8) into an edit control, replacing what it held.
inline void Type(TDialog* dialog, int id, const std::string& text) {
  Edit(dialog, id)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
inline std::string Shown(TDialog* dialog, int id) {
  return Edit(dialog, id)->text().toStdString();
}
inline void Press(TDialog* dialog, int id) {
  qobject_cast<QAbstractButton*>(dialog->Control(id))->click();
}

struct TEntryRun {
  int Result = 0;
  std::vector<std::string> Messages;  // as TModalDriver records them
  // What the typed fields show once the messages are closed, if the dialog
  // stayed open.
  std::map<int, std::string> ShownAfter;
};

// Runs the dialog modally, types the fields and presses OK; if the dialog
// stays open, notes what the fields show and cancels it.
inline TEntryRun TypeAndPressOk(TDialog& dialog,
                                const std::vector<std::pair<int, std::string>>& fields) {
  TEntryRun run;
  TModalDriver driver({[&](QWidget* modal) {
                         for (const auto& [id, text] : fields) Type(AsDialog(modal), id, text);
                         Press(AsDialog(modal), kIdOk);
                       },
                       [&](QWidget* modal) {
                         for (const auto& field : fields)
                           run.ShownAfter[field.first] = Shown(AsDialog(modal), field.first);
                         Press(AsDialog(modal), kIdCancel);
                       }});
  run.Result = dialog.Execute();
  run.Messages = driver.Messages;
  return run;
}
