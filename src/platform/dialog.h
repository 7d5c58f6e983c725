// The dialog builder: a TDialogTemplate turned into a Qt dialog whose
// controls are reachable by id. Dialog units become pixels from the dialog's
// font (a horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its height), so templates look tidy on Linux.
//
// Subclasses override SetupWindow (after the controls exist), Ok and Cancel;
// the default Ok ends a modal run with 1, Cancel with 2. Button 1 calls Ok,
// button 2 Cancel, closing from the title bar Cancel. A modeless dialog is
// shown with Show and destroyed when closed.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "platform/dialog_template.h"

class QListWidget;

class TDialog : public QDialog {
  Q_OBJECT
 public:
  TDialog(QWidget* parent, const TDialogTemplate& dialogTemplate);

  // Modal run: 1 after OK, 2 after Cancel.
  int Execute();
  // Modeless: builds and shows the dialog.
  void ShowModeless();

  QWidget* Control(int id) const;
  void SetItemText(int id, const std::string& text);
  std::string ItemText(int id) const;
  QListWidget* ListBox(int id) const;
  // The same for a text that names a file or directory: kept in the file
  // system's encoding (UTF-8 on Linux), so that a typed name with non-ASCII
  // characters finds its directory and a stored one shows as it should.
  void SetItemFileName(int id, const std::string& name);
  std::string ItemFileName(int id) const;

  // Ends a modal run (or closes a modeless dialog) with this result.
  void EndDialog(int result);

 protected:
  virtual void SetupWindow() {}
  virtual void Ok() { EndDialog(kIdOk); }
  virtual void Cancel() { EndDialog(kIdCancel); }
  // Any other push button.
  virtual void Command(int /*id*/) {}
  // A notification from a list box (selection change, click, double click,
  // focus in or out).
  virtual void ListNotify(int /*id*/) {}

  void showEvent(QShowEvent* event) override;
  void reject() override;  // Escape and the title bar's close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build(const TDialogTemplate& dialogTemplate);
  void ShowWholeRows();

  std::map<int, QWidget*> controls_;
  bool setUp_ = false;
};

// A message box with a caption, a text, one OK button and no icon, owned by
// the given window; returns when it is closed.
void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption);
// The same, for a text that names a file or directory (see ItemFileName).
void ShowFileNameMessage(QWidget* owner, const std::string& name, const std::string& caption);
