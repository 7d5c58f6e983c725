/*
 * Runs the company selection dialog, where the edit box and the list follow each other. Typing
 * moves the list's selection through FollowTyping, and a selection made in the list goes back into
 * the edit box through CopyListCode. The flag following_ keeps the first path from setting off the
 * second. Only the edit box counts at the end: Ok reads the code from there, whichever way it got
 * in.
 */
#include "company/code_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

#include "company/code_entry_delegate.h"
#include "company/code_list.h"
#include "platform/latin1.h"
#include "platform/text_util.h"
#include "resources/code_dialog_template.h"
#include "store/company_chart.h"

namespace {

constexpr std::size_t kEntryMax = 70;
constexpr std::size_t kListCodeMax = 11;

}  // namespace

TCodeDialog::TCodeDialog(QWidget* parent, TGlobals& settings, const TCollection<TCodeItem>& names,
                         std::string lastCode)
    : TDialog(parent, kCodeDialogTemplate),
      settings_(settings),
      names_(names),
      lastCode_(std::move(lastCode)) {
  MakeResizable(kCodeDialogList);
  QListWidget* list = ListBox(kCodeDialogList);
  list->setItemDelegate(new TCodeEntryDelegate(list));
  // Long names are cut with an ellipsis at the list's edge instead.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list's own notification has copied the entry's code already.
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { Ok(); });
  connect(qobject_cast<QLineEdit*>(Control(kCodeDialogCodeEdit)), &QLineEdit::textEdited, this,
          [this](const QString& typed) { FollowTyping(typed); });
}

void TCodeDialog::SetupWindow() {
  FillCodeList();
  if (lastCode_.empty()) return;
  SetItemText(kCodeDialogCodeEdit, lastCode_);
  // Called directly because textEdited reports only the user's own edits; the list must be filled
  // by now for a match to be found.
  FollowTyping(Latin1(lastCode_));
  qobject_cast<QLineEdit*>(Control(kCodeDialogCodeEdit))->selectAll();
}

void TCodeDialog::FillCodeList() {
  // What the user types first goes into the code field.
  Control(kCodeDialogCodeEdit)->setFocus(Qt::OtherFocusReason);
  TCodeListResult list = BuildCodeList(settings_, names_);
  longNames_ = list.LongNames;
  QStringList entries;
  entries.reserve(static_cast<qsizetype>(list.Entries.size()));
  for (const std::string& entry : list.Entries) entries.append(Latin1(entry));
  ListBox(kCodeDialogList)->addItems(entries);
}

void TCodeDialog::FollowTyping(const QString& typed) {
  // Every entry starts with an empty text, so clearing the box would jump to the first one.
  if (typed.isEmpty()) return;
  QListWidget* list = ListBox(kCodeDialogList);
  // The list is sorted: the first match is the nearest.
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    if (!item->text().startsWith(typed, Qt::CaseInsensitive)) continue;
    // Moving the selection can notify the list at once; without the flag CopyListCode would
    // replace the half-typed text with the entry's full code.
    following_ = true;
    list->setCurrentItem(item);
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    following_ = false;
    return;
  }
}

void TCodeDialog::ListNotify(int id) {
  if (id == kCodeDialogList && !following_) CopyListCode();
}

void TCodeDialog::CopyListCode() {
  QListWidget* list = ListBox(kCodeDialogList);
  QListWidgetItem* selected = list->currentItem();
  // An item can be current, by focus alone, without being selected.
  if (!selected || !selected->isSelected()) return;
  const std::string entry = Cut(Latin1Bytes(selected->text()), kEntryMax);
  // The code ends at the first space; an entry without one is taken whole.
  ListCode = Cut(entry.substr(0, entry.find(' ')), kListCodeMax);
  SetItemText(kCodeDialogCodeEdit, ListCode);
}

void TCodeDialog::Ok() {
  code_ = Cut(ItemText(kCodeDialogCodeEdit), TCompanyChart::kCodeMax);
  for (char& c : code_) c = UpperAscii(c);
  EndDialog(kIdOk);
}
