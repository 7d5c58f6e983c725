// TCodeEntryDelegate: draws a company list entry ("ABC", ten blanks, the
// name) as two columns, the code and then the name, every name starting at
// the same x whatever the width of its code. The entry's text is unchanged.
#pragma once

#include <QStyledItemDelegate>

class TCodeEntryDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The code and the name of an entry: the text before its ten blanks, and
  // the rest.
  static std::pair<QString, QString> Split(const QString& entry);
  // Where the names start: past the widest code of ten characters.
  static int NameColumn(const QFontMetrics& metrics);
};
