#include "company/load_dialog.h"

#include "resources/load_dialog_template.h"

TLoadDialog::TLoadDialog(QWidget* parent)
    : TDialog(parent, kLoadDialogTemplate), loading_(std::make_shared<bool>(true)) {}

TLoadDialog::~TLoadDialog() {
  *loading_ = false;
}

void TLoadDialog::Cancel() {
  *loading_ = false;
  TDialog::Cancel();
}
