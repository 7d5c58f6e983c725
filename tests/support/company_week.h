// A week of day files with three companies (ABC, DEF and the odd code
// "AB C") and a names list naming ABC, and how a user picks a code in the
// company dialog's list.
#pragma once

#include <QListWidget>
#include <QTest>
#include <string>

#include "support/temp_dir.h"

inline void WriteWeek(const TTempDir& dir) {
  for (int day = 3; day <= 7; ++day) {
    const std::string d = "1997030" + std::to_string(day);
    dir.Write("data/" + d + ".TXT", "DEF," + d + ",2,2,2,2,2\r\nABC," + d + ",1.25,1.3,1.2,1.28" +
                                        std::to_string(day) + ",456" + std::to_string(day) +
                                        "\r\nAB C," + d + ",1,1,1,1,1\r\n");
  }
  dir.Write("data/names.txt", "\"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"\r\n");
}

inline QListWidgetItem* Entry(QListWidget* list, const std::string& code) {
  const QString text = QString::fromStdString(code);
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text || list->item(i)->text().startsWith(text + " "))
      return list->item(i);
  return nullptr;
}

inline void ClickEntry(QListWidget* list, const std::string& code) {
  QListWidgetItem* item = Entry(list, code);
  ASSERT_NE(item, nullptr) << code;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}
