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
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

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
    if (!modal || modal == pending_) return;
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
      steps_[next_++](modal);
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
  QTimer timer_;
};
