// TCodeDialog: the company selection dialog. It lists the codes of the
// newest day file of the chart period (with names when a names list is
// set); any notification of the list, focus changes included, copies the
// selected entry's code into the edit box; OK leaves the edit box's text,
// upper case, in SelectedCode.
#pragma once

#include <string>

#include "platform/dialog.h"

struct TGlobals;

class TCodeDialog : public TDialog {
  Q_OBJECT
 public:
  TCodeDialog(QWidget* parent, TGlobals& globals);

  void FillCodeList();
  void CopyListCode();

  // The code taken from the selected entry, before it goes into the edit box.
  std::string ListCode;

 protected:
  void SetupWindow() override { FillCodeList(); }
  void ListNotify(int id) override;
  void Ok() override;

 private:
  TGlobals& globals_;
};
