/*
 * Fills the template's list with the help lines, one item a line, then on the first showing sizes
 * the window to the longest line and keeps it on the screen. The fitting waits for the show event
 * because it measures the laid-out list.
 */
#include "dialogs/help_dialog.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "dialogs/help_text.h"
#include "platform/latin1.h"
#include "resources/help_dialog_template.h"

THelpDialog::THelpDialog(QWidget* parent) : TDialog(parent, kHelpDialogTemplate) {
  MakeResizable(kHelpList);
}

void THelpDialog::SetupWindow() {
  QListWidget* list = ListBox(kHelpList);
  // The text lines its columns up with blanks: a fixed-pitch face keeps them.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(font().pointSize());
  list->setFont(fixed);
  for (const std::string& line : HelpLines()) list->addItem(Latin1(line));
}

void THelpDialog::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  // Later showings leave the size and place alone, so what the user chose survives.
  if (fitted_) return;
  fitted_ = true;
  // Wide enough for the longest line and as tall as two thirds of the
  // screen, within the screen.
  QListWidget* list = ListBox(kHelpList);
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int row = 0; row < list->count(); ++row)
    widest = std::max(widest, metrics.horizontalAdvance(list->item(row)->text()));
  // What the window needs besides the text, plus two characters of slack: a 500 pixel window with
  // a 460 pixel viewport and 8 pixel characters gives 56.
  const int chrome = width() - list->viewport()->width() + 2 * metrics.averageCharWidth();
  QSize wanted(widest + chrome, height());
  if (const QScreen* screen = this->screen()) {
    const QRect available = screen->availableGeometry();
    wanted.setHeight(std::max(height(), available.height() * 2 / 3));
    wanted = wanted.boundedTo(available.size() - QSize(40, 80));
    resize(wanted.expandedTo(minimumSize()));
    QRect frame = frameGeometry();
    // The outer max wins when the frame is wider than the screen, so the left edge stays visible.
    frame.moveLeft(
        std::max(available.left(), std::min(frame.left(), available.right() - frame.width())));
    frame.moveTop(
        std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height())));
    move(frame.topLeft());
  } else {
    resize(wanted.expandedTo(minimumSize()));
  }
}
