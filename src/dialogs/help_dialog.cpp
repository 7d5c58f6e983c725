#include "dialogs/help_dialog.h"

#include <QListWidget>

#include "dialogs/help_text.h"
#include "platform/latin1.h"
#include "resources/help_dialog_template.h"

THelpDialog::THelpDialog(QWidget* parent) : TDialog(parent, kHelpDialogTemplate) {}

void THelpDialog::SetupWindow() {
  QListWidget* list = ListBox(kHelpList);
  for (std::string_view line : HelpLines()) list->addItem(Latin1(line));
}
