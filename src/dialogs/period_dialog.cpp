/*
 * Shows the stored period with the database bounds and, on OK, hands both typed texts to
 * CheckPeriod. A refused check leaves the globals as they were and the dialog open; an accepted
 * one stores both dates and then closes it.
 */
#include "dialogs/period_dialog.h"

#include "dialogs/period_rules.h"
#include "platform/dialog.h"
#include "resources/period_dialog_template.h"
#include "store/globals.h"

TPeriodDialog::TPeriodDialog(QWidget* parent, TGlobals& globals)
    : TDialog(parent, kPeriodDialogTemplate), globals_(globals) {}

void TPeriodDialog::SetupWindow() {
  SetItemText(kPeriodFromEdit, std::to_string(globals_.PeriodFrom));
  SetItemText(kPeriodToEdit, std::to_string(globals_.PeriodTo));
  SetItemText(kPeriodOldestEdit, std::to_string(globals_.OldestDate));
  SetItemText(kPeriodNewestEdit, std::to_string(globals_.NewestDate));
}

void TPeriodDialog::Ok() {
  const TPeriodCheck check = CheckPeriod(ItemText(kPeriodFromEdit), ItemText(kPeriodToEdit),
                                         globals_.OldestDate, globals_.NewestDate);
  if (!check.Accepted) {
    // One box for both entries: the user mends them together.
    ShowMessage(this, PeriodErrorText(check), kPeriodErrorCaption);
    return;
  }
  // Taken from the check and not from the edits, because a weekend date has been moved forward
  // there.
  globals_.PeriodFrom = check.From;
  globals_.PeriodTo = check.To;
  EndDialog(kIdOk);
}
