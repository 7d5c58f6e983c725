#include "company/code_entry_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

std::pair<QString, QString> TCodeEntryDelegate::Split(const QString& entry) {
  // The list puts ten blanks between a code and its name; a code may hold a
  // blank of its own.
  static const QString kGap(10, ' ');
  const qsizetype gap = entry.indexOf(kGap);
  if (gap < 0) return {entry, QString()};
  return {entry.left(gap), entry.mid(gap + kGap.size()).trimmed()};
}

int TCodeEntryDelegate::NameColumn(const QFontMetrics& metrics) {
  // Codes have at most ten characters, mostly capitals and digits.
  return metrics.horizontalAdvance(QString(10, 'W')) * 3 / 4 + 2 * metrics.averageCharWidth();
}

void TCodeEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const auto [code, name] = Split(item.text);
  // The style draws the background, selection and focus; the texts are ours.
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Enabled
          ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
          : QPalette::Disabled;
  painter->save();
  painter->setFont(item.font);
  painter->setPen(option.palette.color(
      group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  const int column =
      std::max(NameColumn(item.fontMetrics),
               item.fontMetrics.horizontalAdvance(code) + item.fontMetrics.averageCharWidth());
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  painter->drawText(text, flags, code);
  if (!name.isEmpty())
    painter->drawText(text.adjusted(column, 0, 0, 0), flags,
                      item.fontMetrics.elidedText(name, Qt::ElideRight, text.width() - column));
  painter->restore();
}
