#include "dialogs/setup_dialog.h"

#include "dialogs/setup_rules.h"
#include "platform/dir_services.h"
#include "resources/setup_dialog_template.h"
#include "store/globals.h"

TSetupDialog::TSetupDialog(QWidget* parent, TGlobals& globals)
    : TDialog(parent, kSetupDialogTemplate), globals_(globals) {}

void TSetupDialog::SetupWindow() {
  FillSetupDefaults(globals_, CurrentDir());
  SetItemText(kSetupExtEdit, globals_.DataExt);
  SetItemFileName(kSetupDirEdit, globals_.DataDir);
}

void TSetupDialog::Ok() {
  const TSetupOutcome outcome =
      ApplySetup(globals_, ItemFileName(kSetupDirEdit), ItemText(kSetupExtEdit));
  if (outcome.Accepted)
    EndDialog(kIdOk);
  else
    ShowFileNameMessage(this, outcome.Dir, kDirectoryNotFoundCaption);
}
