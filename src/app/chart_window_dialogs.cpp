// The commands that only run a dialog (Period, Data Files, the Help menu), and
// setting the data directory without the dialog (a dropped directory, the
// command line).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <functional>

#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "company/names_list.h"
#include "dialogs/help_dialog.h"
#include "dialogs/help_shortcuts_dialog.h"
#include "dialogs/help_text.h"
#include "dialogs/period_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/setup_rules.h"
#include "platform/dialog.h"
#include "platform/dir_services.h"
#include "platform/latin1.h"
#include "store/data_dir.h"

namespace {

// The one place in the program that names the licence; LICENSE holds its
// text and the AppStream metadata its SPDX id.
constexpr const char* kLicenceText =
    "Licence: GPL-3.0-or-later.\n"
    "Quorvel is free software: you can redistribute it and/or modify it under the terms "
    "of the GNU General Public License as published by the Free Software Foundation, "
    "either version 3 of the License, or (at your option) any later version.\n"
    "It is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
    "without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR "
    "PURPOSE. See the GNU General Public License for more details: "
    "https://www.gnu.org/licenses/gpl-3.0.html";

// The about block of the help text (its lines 63 to 69), the version and the licence.
QString AboutText() {
  QString text;
  const auto& lines = HelpLines();
  for (std::size_t line = kAboutFirstLine; line <= kAboutLastLine; ++line)
    text += Latin1(lines[line - 1]).trimmed() + "\n";
  text += QString("\nVersion 1.0\n\n") + kLicenceText;
  return text;
}

}  // namespace

void TChartWindow::CmPeriod() {
  TPeriodDialog dialog(this, globals_);
  if (dialog.Execute() != kIdOk) return;
  // The charts were drawn for the old period: both vanish until New or
  // Market is run again.
  MarketShown = false;
  Company.Shown = false;
  periodChanged_ = true;
  // Nothing is charted: the strip's day was one of the old period.
  chart_->ClearReadout();
  InvalidateCharts();
  ShowDataWarning();
}

void TChartWindow::CmDataFiles() {
  // The charts on screen stay as they are until the next New or Market.
  const TDataChoice before = DataChoice();
  TSetupDialog dialog(this, globals_);
  if (dialog.Execute() != kIdOk) return;
  if (!dialog.SettingsWritten()) ShowSettingsNotWritten();
  DataChanged(before);
}

bool TChartWindow::SetDataDir(const std::string& dir) {
  const TDataChoice before = DataChoice();
  FillSetupDefaults(globals_, CurrentDir());
  // A directory that brings its names list gets it, unless one is set.
  const std::string names = globals_.NamesFile.empty() ? NamesListIn(dir) : globals_.NamesFile;
  const TSetupOutcome outcome = ApplySetup(globals_, dir, globals_.DataExt, names);
  if (!outcome.Refusal.Text.empty()) {
    ShowFileNameMessage(this, outcome.Refusal.Text, outcome.Refusal.Caption);
    return false;
  }
  if (!outcome.Accepted) {
    ShowFileNameMessage(this,
                        DirectoryNotFoundText(outcome.Dir) + "\nThe data directory stays " +
                            (globals_.DataDir.empty() ? CurrentDir() : globals_.DataDir) + ".",
                        kDirectoryNotFoundCaption);
    return false;
  }
  if (!outcome.SettingsWritten) ShowSettingsNotWritten();
  DataChanged(before);
  return true;
}

bool TChartWindow::DropDataDir(const std::string& dir) {
  TGlobals probe;
  probe.DataDir = dir;
  probe.DataExt = globals_.DataExt.empty() ? std::string("txt") : globals_.DataExt;
  ScanDataDir(probe);
  std::string resolved;
  const bool entered = probe.NewestDate != 0 || ResolveDir(dir, resolved) == kDirOk;
  if (entered && probe.NewestDate == 0) {
    ShowFileNameMessage(this,
                        FilesNotFoundText(dir, probe.DataExt) + "\nThe data directory stays " +
                            (globals_.DataDir.empty() ? CurrentDir() : globals_.DataDir) + ".",
                        kFilesNotFoundCaption);
    return false;
  }
  // A directory that cannot be entered is said by SetDataDir, as for the
  // command line's.
  return SetDataDir(dir);
}

TChartWindow::TDataChoice TChartWindow::DataChoice() const {
  return {globals_.DataDir, globals_.DataExt, globals_.NamesFile, globals_.PeriodFrom,
          globals_.PeriodTo};
}

void TChartWindow::DataChanged(const TDataChoice& before) {
  // The names list belongs to the data directory: read it again when either changed.
  if (before.DataDir != globals_.DataDir || before.NamesFile != globals_.NamesFile) {
    CodeList.RemoveAll();
    if (!globals_.NamesFile.empty()) CodeList = LoadNamesList(globals_);
  }
  // The charts stay on screen as they are; the next New charts the market
  // of the new data with its company.
  if (before.DataDir != globals_.DataDir || before.DataExt != globals_.DataExt ||
      before.PeriodFrom != globals_.PeriodFrom || before.PeriodTo != globals_.PeriodTo)
    marketStale_ = true;
  // Kept with the settings file, which an accepted setup has just written.
  if (Session) {
    Session->DataDirUsed(globals_.DataDir);
    Session->Write();
  }
  ShowDataWarning();
}

void TChartWindow::ShowDataWarning() {
  const TDataWarning warning = DataWarning(globals_);
  if (!warning.Text.empty()) ShowFileNameMessage(this, warning.Text, warning.Caption);
}

void TChartWindow::ShowSettingsNotWritten() {
  if (globals_.SettingsUnread || globals_.FolderInUse) {
    if (settingsKeptSaid_) return;
    settingsKeptSaid_ = true;
  }
  const TDataWarning message = SettingsNotWritten(globals_);
  ShowFileNameMessage(this, message.Text, message.Caption);
}

void TChartWindow::CreateHelpMenu() {
  // Last on the bar, as desktop programs have it; Contents is the classic
  // Help command.
  QMenu* help = menuBar()->addMenu("&Help");
  AddMenuCommand(help, "&Contents", kCmHelp, &TChartWindow::CmHelp, QKeySequence(Qt::Key_F1));
  AddMenuCommand(help, "&Keyboard Shortcuts", kCmShortcuts, &TChartWindow::CmShortcuts);
  help->addSeparator();
  AddMenuCommand(help, "&About Quorvel", kCmAbout, &TChartWindow::CmAbout);
  QAction* aboutQt = AddCommand(help->addAction("About &Qt"), kCmAboutQt);
  connect(aboutQt, &QAction::triggered, this, [this] { QMessageBox::aboutQt(this); });
}

void TChartWindow::CmShortcuts() {
  // The menus' own shortcuts, as the menus hold them, then the chart's keys.
  std::vector<std::pair<QString, QString>> rows;
  std::function<void(const QMenu*, const QString&)> add = [&](const QMenu* menu,
                                                              const QString& path) {
    for (QAction* item : menu->actions()) {
      const QString name = path + " > " + item->text().remove('&');
      if (item->menu()) add(item->menu(), name);
      if (!item->shortcut().isEmpty())
        rows.emplace_back(item->shortcut().toString(QKeySequence::NativeText), name);
    }
  };
  for (QAction* top : menuBar()->actions())
    if (top->menu()) add(top->menu(), top->text().remove('&'));
  for (const THelpShortcut& row : ChartShortcuts())
    rows.emplace_back(Latin1(row.Keys), Latin1(row.Does));
  THelpShortcutsDialog dialog(this, rows);
  dialog.exec();
}

void TChartWindow::CmHelp() {
  THelpDialog dialog(this);
  dialog.Execute();
}

void TChartWindow::CmAbout() {
  ShowMessage(this, AboutText().toStdString(), "About Quorvel", TMessageKind::About);
}
