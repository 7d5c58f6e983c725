// TSetupDialog: where the day files are and what extension they carry. It
// opens with the current directory and "txt" filled in when none are set;
// OK tests the typed directory, stores both, rescans, resets the period and
// writes the settings file, or shows "Directory Not Found" and stays open.
#pragma once

#include "platform/dialog.h"

struct TGlobals;

class TSetupDialog : public TDialog {
  Q_OBJECT
 public:
  TSetupDialog(QWidget* parent, TGlobals& globals);

 protected:
  void SetupWindow() override;
  void Ok() override;

 private:
  TGlobals& globals_;
};
