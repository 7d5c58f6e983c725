// THelpShortcutsDialog: Help > Keyboard Shortcuts, a table of what to press
// and what it does (the menu commands' shortcuts and the chart's keys and
// mouse actions), in a resizable window.
#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class THelpShortcutsDialog : public QDialog {
  Q_OBJECT
 public:
  // Each row: the keys, then what they do.
  THelpShortcutsDialog(QWidget* parent, const std::vector<std::pair<QString, QString>>& rows);
};
