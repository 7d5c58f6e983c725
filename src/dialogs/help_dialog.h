// THelpDialog: the fixed help text in a scrolling list; its one button
// closes it.
#pragma once

#include "platform/dialog.h"

class THelpDialog : public TDialog {
  Q_OBJECT
 public:
  explicit THelpDialog(QWidget* parent);

 protected:
  void SetupWindow() override;
};
