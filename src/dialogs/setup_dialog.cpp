#include "dialogs/setup_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "dialogs/setup_rules.h"
#include "platform/dir_services.h"
#include "resources/setup_dialog_template.h"
#include "store/globals.h"

namespace {

QString FromFileName(const std::string& name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

std::string ToFileName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

// The program's current directory (not the process's, which stays put).
QDir CurrentQDir() {
  return QDir(FromFileName(CurrentDir()));
}

}  // namespace

TSetupDialog::TSetupDialog(QWidget* parent, TGlobals& globals)
    : TDialog(parent, kSetupDialogTemplate), globals_(globals) {
  auto* dir = qobject_cast<QLineEdit*>(Control(kSetupDirEdit));
  connect(dir, &QLineEdit::editingFinished, this, [this, dir] {
    // Only a directory the user typed; the focus passing through is no choice.
    if (!dir->isModified()) return;
    dir->setModified(false);
    OfferNamesList();
  });
}

void TSetupDialog::SetupWindow() {
  FillSetupDefaults(globals_, CurrentDir());
  SetItemText(kSetupExtEdit, globals_.DataExt);
  SetItemFileName(kSetupDirEdit, globals_.DataDir);
  SetItemFileName(kSetupNamesEdit, globals_.NamesFile);
}

void TSetupDialog::Ok() {
  const TSetupOutcome outcome = ApplySetup(globals_, ItemFileName(kSetupDirEdit),
                                           ItemText(kSetupExtEdit), ItemFileName(kSetupNamesEdit));
  settingsWritten_ = outcome.SettingsWritten;
  dirResult_ = outcome.DirResult;
  if (outcome.Accepted)
    EndDialog(kIdOk);
  else if (!outcome.Refusal.Text.empty())
    ShowFileNameMessage(this, outcome.Refusal.Text, outcome.Refusal.Caption);
  else
    ShowFileNameMessage(this, DirectoryNotFoundText(outcome.Dir), kDirectoryNotFoundCaption);
}

void TSetupDialog::Command(int id) {
  if (id == kSetupBrowseDir) BrowseDir();
  if (id == kSetupBrowseNames) BrowseNames();
}

void TSetupDialog::BrowseDir() {
  // A relative directory is relative to the start-up directory, as OK reads it.
  const QString typed = FromFileName(ItemFileName(kSetupDirEdit));
  const QString chosen = QFileDialog::getExistingDirectory(this, "Data Directory",
                                                           CurrentQDir().absoluteFilePath(typed));
  if (chosen.isEmpty()) return;
  SetItemFileName(kSetupDirEdit, ToFileName(QDir::toNativeSeparators(chosen)));
  OfferNamesList();
}

void TSetupDialog::OfferNamesList() {
  if (!ItemFileName(kSetupNamesEdit).empty()) return;
  const std::string names = NamesListIn(ItemFileName(kSetupDirEdit));
  if (!names.empty()) SetItemFileName(kSetupNamesEdit, names);
}

void TSetupDialog::BrowseNames() {
  // The names list is a name inside the data directory; a file chosen
  // elsewhere is kept by its whole path.
  const QDir dataDir(CurrentQDir().absoluteFilePath(FromFileName(ItemFileName(kSetupDirEdit))));
  // Names files first, not the thousands of day files beside them.
  const QString chosen = QFileDialog::getOpenFileName(
      this, "Names List", dataDir.path(), "Names lists (*[Nn][Aa][Mm][Ee]*);;All files (*)");
  if (chosen.isEmpty()) return;
  const QFileInfo file(chosen);
  const bool inside = QFileInfo(file.absolutePath()).canonicalFilePath() ==
                      QFileInfo(dataDir.path()).canonicalFilePath();
  SetItemFileName(kSetupNamesEdit, ToFileName(inside ? file.fileName() : file.absoluteFilePath()));
}
