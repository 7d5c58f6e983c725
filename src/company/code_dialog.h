// TCodeDialog: the company selection dialog. It lists the codes of the
// newest day file of the chart period (with names when a names list is
// set); any notification of the list, focus changes included, copies the
// selected entry's code into the edit box; OK takes the edit box's text,
// upper case, as the chosen code (Code()), which the caller takes on.
//
// Beyond that it helps to find a company: it opens with the last code
// charted in the edit box, selected, so that typing replaces it and Enter
// charts it again; typing selects the first entry that starts with the
// text typed (the list scrolls to it); a double click chooses an entry as
// OK does; the names stand in one column; and the dialog can be resized
// (the list grows).
#pragma once

#include <string>

#include "platform/collection.h"
#include "platform/dialog.h"
#include "store/code_item.h"

struct TGlobals;

class TCodeDialog : public TDialog {
  Q_OBJECT
 public:
  // names gives the entries' company names; it must outlive the dialog.
  TCodeDialog(QWidget* parent, TGlobals& settings, const TCollection<TCodeItem>& names,
              std::string lastCode = {});

  void FillCodeList();
  void CopyListCode();

  // The code taken from the selected entry, before it goes into the edit box.
  std::string ListCode;
  // The code chosen with OK (empty until then).
  const std::string& Code() const { return code_; }
  // Whether the list's day file was found under its long name.
  bool LongNames() const { return longNames_; }

 protected:
  void SetupWindow() override;
  void ListNotify(int id) override;
  void Ok() override;

 private:
  // Selects the first entry that starts with `typed` (any case), if one does.
  void FollowTyping(const QString& typed);

  TGlobals& settings_;
  const TCollection<TCodeItem>& names_;
  std::string lastCode_;
  std::string code_;
  bool longNames_ = false;
  // Set while the dialog itself moves the selection: the edit box keeps
  // what the user typed.
  bool following_ = false;
};
