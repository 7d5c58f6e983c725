/*
 * Shows the caller's key and action pairs as a read-only two-column table above a Close button,
 * and opens tall enough for all the rows.
 */
#include "dialogs/help_shortcuts_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

THelpShortcutsDialog::THelpShortcutsDialog(QWidget* parent,
                                           const std::vector<std::pair<QString, QString>>& rows)
    : QDialog(parent) {
  setWindowTitle("Keyboard Shortcuts");
  auto* layout = new QVBoxLayout(this);
  auto* table = new QTreeWidget(this);
  table->setObjectName("shortcuts");
  table->setColumnCount(2);
  table->setHeaderLabels({"Keys", "Does"});
  table->setRootIsDecorated(false);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  // With no focus on the table, the keyboard goes to the Close button.
  table->setFocusPolicy(Qt::NoFocus);
  for (const auto& [keys, does] : rows) table->addTopLevelItem(new QTreeWidgetItem({keys, does}));
  table->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table->header()->setStretchLastSection(true);
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so the box emits rejected and not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Every row in view at once, where the screen allows.
  const int rowHeight =
      table->sizeHintForRow(0) > 0 ? table->sizeHintForRow(0) : fontMetrics().height();
  // The two extra row heights make room for the header: 12 rows of 20 pixels with a 30 pixel
  // button box give 20 * 14 + 30 + 48 = 358. An empty table has no row hint, hence the font height
  // above.
  resize(fontMetrics().averageCharWidth() * 70,
         rowHeight * (static_cast<int>(rows.size()) + 2) + buttons->sizeHint().height() + 48);
}
