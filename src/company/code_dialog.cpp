#include "company/code_dialog.h"

#include <QListWidget>
#include <QStringList>

#include "company/code_list.h"
#include "platform/latin1.h"
#include "platform/text_util.h"
#include "resources/code_dialog_template.h"
#include "store/globals.h"

namespace {

constexpr std::size_t kEntryMax = 70;
constexpr std::size_t kListCodeMax = 11;

}  // namespace

TCodeDialog::TCodeDialog(QWidget* parent, TGlobals& globals)
    : TDialog(parent, kCodeDialogTemplate), globals_(globals) {}

void TCodeDialog::FillCodeList() {
  // What the user types first goes into the code field.
  Control(kCodeDialogCodeEdit)->setFocus(Qt::OtherFocusReason);
  TCodeListResult list = BuildCodeList(globals_);
  QStringList entries;
  entries.reserve(static_cast<qsizetype>(list.Entries.size()));
  for (const std::string& entry : list.Entries) entries.append(Latin1(entry));
  ListBox(kCodeDialogList)->addItems(entries);
}

void TCodeDialog::ListNotify(int id) {
  if (id == kCodeDialogList) CopyListCode();
}

void TCodeDialog::CopyListCode() {
  QListWidget* list = ListBox(kCodeDialogList);
  QListWidgetItem* selected = list->currentItem();
  if (!selected || !selected->isSelected()) return;
  const std::string entry = Cut(Latin1Bytes(selected->text()), kEntryMax);
  ListCode = Cut(entry.substr(0, entry.find(' ')), kListCodeMax);
  SetItemText(kCodeDialogCodeEdit, ListCode);
}

void TCodeDialog::Ok() {
  globals_.SelectedCode = Cut(ItemText(kCodeDialogCodeEdit), TGlobals::kSelectedCodeMax);
  for (char& c : globals_.SelectedCode) c = UpperAscii(c);
  EndDialog(kIdOk);
}
