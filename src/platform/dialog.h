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
#include <QRect>
#include <QSize>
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

  // Lets the user resize the dialog (never below its template's size): the
  // control `growingId` takes the change of size, the controls below it move
  // down with the bottom edge, and those that start in its right half move
  // with the right edge. Call it from the constructor.
  void MakeResizable(int growingId);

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
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;  // Escape and the title bar's close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build(const TDialogTemplate& dialogTemplate);
  void ShowWholeRows();

  void FollowSize();

  std::map<int, QWidget*> controls_;
  bool setUp_ = false;
  // Resizing: the growing control, and every control's place and the
  // dialog's size as they were first shown.
  int growingId_ = 0;
  QSize baseSize_;
  std::map<int, QRect> baseGeometry_;
};

// What a message box says, shown by the desktop's standard icon: a bad entry
// or missing data (Warning, the usual case), a command that failed
// (Critical), a plain notice (Information), or the program's own box
// (About, with the program's icon).
enum class TMessageKind { Warning, Critical, Information, About };

// A message box with a caption, a text, one OK button and the icon of its
// kind, owned by the given window; returns when it is closed.
void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption,
                 TMessageKind kind = TMessageKind::Warning);
// The same, for a text that names a file or directory (see ItemFileName).
void ShowFileNameMessage(QWidget* owner, const std::string& name, const std::string& caption,
                         TMessageKind kind = TMessageKind::Warning);
