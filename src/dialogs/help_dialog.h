// THelpDialog: the help text in a scrolling list; its one button closes it.
// It can be resized (the list grows) and opens wide enough for the longest
// line.
#pragma once

#include "platform/dialog.h"

class THelpDialog : public TDialog {
  Q_OBJECT
 public:
  explicit THelpDialog(QWidget* parent);

 protected:
  void SetupWindow() override;
  void showEvent(QShowEvent* event) override;

 private:
  bool fitted_ = false;
};
