// TLoadDialog: the modeless progress dialog of a company series load, with a
// Cancel button. Its Loading flag is true from construction until the dialog
// is closed or destroyed, and is shared so that the loader can still read it
// once the dialog is gone.
#pragma once

#include <QPointer>
#include <memory>

#include "company/company_loader.h"
#include "platform/dialog.h"

class TLoadDialog : public TDialog {
  Q_OBJECT
 public:
  explicit TLoadDialog(QWidget* parent);
  ~TLoadDialog() override;

  std::shared_ptr<const bool> Loading() const { return loading_; }

 protected:
  // Closing (Cancel, Escape, the title bar) ends the load before its next day.
  void Cancel() override;

 private:
  std::shared_ptr<bool> loading_;
};

// The loader's view of a load dialog; safe to use after the dialog is gone.
class TLoadDialogProgress : public ILoadProgress {
 public:
  explicit TLoadDialogProgress(TLoadDialog* dialog)
      : dialog_(dialog), loading_(dialog->Loading()) {}

  void Show(TLoadField field, const std::string& text) override;
  bool Loading() const override { return *loading_; }

 private:
  QPointer<TLoadDialog> dialog_;
  std::shared_ptr<const bool> loading_;
};
