// TSessionKeeper: what the program remembers from one run to the next
// (store/session_file): it puts the window, the View toggles and the last
// chart back at start, keeps the Recent Companies and Recent Data
// Directories menus, names the charted company in the title, and writes the
// session file whenever the settings file is written.
//
// Everything it does to the chart goes through the window's own commands:
// a restored chart and a recent company are what Chart > New of that code
// draws (the same trace lines, dialogs and market update), a recent data
// directory is what Setup > Data Files sets.
#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "store/session_file.h"

class QAction;
class QMenu;
class TChartWindow;

class TSessionKeeper : public QObject {
 public:
  // The keeper of window, starting from what was read (its problem, when
  // there is one, is traced here). restore false: the last chart is not
  // drawn this time (--no-restore), whatever the session says.
  TSessionKeeper(TChartWindow& window, const TSessionRead& read, bool restore);
  ~TSessionKeeper() override;
  TSessionKeeper(const TSessionKeeper&) = delete;
  TSessionKeeper& operator=(const TSessionKeeper&) = delete;

  // Shows the window where it was (maximised, as documented, without a
  // session).
  void ShowWindow();
  // Draws the last company as Chart > New would and puts its view back;
  // a company that the data directory no longer lists is named in the
  // empty chart's hint instead.
  void RestoreLastChart();
  // The restore runs (its load and market update dispatch events).
  bool Restoring() const { return restoring_; }

  // Called by the window.
  void CompanyCharted(const std::string& code);
  void DataDirUsed(const std::string& dir);
  void UpdateTitle();
  // The session as it is now, written beside qv.dat; false on failure.
  bool Write();
  TSession Current() const;

  QMenu* RecentCompaniesMenu() const { return companiesMenu_; }
  QMenu* RecentDataDirsMenu() const { return dataDirsMenu_; }
  QAction* RestoreAction() const { return restoreAction_; }

 private:
  void Reopen();
  void CreateMenus();
  void FillRecentMenus();
  std::string Path() const;

  TChartWindow& window_;
  TSession session_;
  bool restoreNow_;
  bool restoring_ = false;
  QMenu* companiesMenu_ = nullptr;
  QMenu* dataDirsMenu_ = nullptr;
  QAction* restoreAction_ = nullptr;
};

// The main window's title: "CODE — Name — Quorvel 1.0" while a company is
// charted (without the name when the names list has none), else
// "Quorvel 1.0". The code and name are Latin-1 bytes, as the day files and
// the names list hold them.
QString WindowTitle(bool companyShown, const std::string& code, const std::string& name);
