/*
 * Puts a running load's texts into its dialog and carries a cancel back to the loader through one
 * shared flag, which outlives the dialog.
 */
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

void TLoadDialogProgress::Show(TLoadField field, const std::string& text) {
  // After Cancel the dialog may still exist, so the pointer alone is not enough.
  if (!dialog_ || !*loading_) return;
  switch (field) {
    case TLoadField::Code:
      dialog_->SetItemText(kLoadDialogCode, text);
      break;
    case TLoadField::Percent:
      dialog_->SetItemText(kLoadDialogPercent, text);
      break;
    case TLoadField::FileName:
      dialog_->SetItemText(kLoadDialogFileName, text);
      break;
  }
}
