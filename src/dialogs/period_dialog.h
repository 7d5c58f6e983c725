// TPeriodDialog: the chart period. It shows the period and the bounds of the
// database; OK checks both typed dates, reporting each bad one in a
// "Period Error" box, and stores them (weekends stepped over) only when both
// pass.
#pragma once

#include "platform/dialog.h"

struct TGlobals;

class TPeriodDialog : public TDialog {
  Q_OBJECT
 public:
  TPeriodDialog(QWidget* parent, TGlobals& globals);

 protected:
  void SetupWindow() override;
  void Ok() override;

 private:
  TGlobals& globals_;
};
