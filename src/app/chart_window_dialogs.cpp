// The commands that only run a dialog (Period, Data Files, Help, About), and
// setting the data directory without the dialog (a dropped directory, the
// command line).
#include <QApplication>
#include <QMessageBox>

#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "company/names_list.h"
#include "dialogs/help_dialog.h"
#include "dialogs/help_text.h"
#include "dialogs/period_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/setup_rules.h"
#include "platform/dialog.h"
#include "platform/dir_services.h"
#include "store/data_dir.h"

namespace {

// No licence has been granted for Quorvel so far; this is the one place
// that says so, in the About box and (as an SPDX reference) in the
// AppStream metadata.
constexpr const char* kLicenceText = "Licence: proprietary. All rights reserved.";

// The about block of the help text (its lines 63 to 69), the version and the licence.
QString AboutText() {
  QString text;
  const auto& lines = HelpLines();
  for (std::size_t line = 63; line <= 69; ++line) {
    const QString trimmed =
        QString::fromLatin1(lines[line - 1].data(), static_cast<qsizetype>(lines[line - 1].size()))
            .trimmed();
    text += trimmed + "\n";
  }
  text += QString("\nVersion 1.0\n") + kLicenceText;
  return text;
}

}  // namespace

void TChartWindow::CmPeriod() {
  TPeriodDialog dialog(this, globals_);
  if (dialog.Execute() != kIdOk) return;
  // The charts were drawn for the old period: both vanish until New or
  // Market is run again.
  MarketShown = false;
  CompanyShown = false;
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
  const TSetupOutcome outcome = ApplySetup(globals_, dir, globals_.DataExt, globals_.NamesFile);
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
  const bool entered = probe.NewestDate != 0 || TCurrentDirGuard(dir).Result() == kDirOk;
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
    globals_.CodeList.RemoveAll();
    if (!globals_.NamesFile.empty()) LoadNamesList(globals_);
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
  const TDataWarning message = SettingsNotWritten(globals_);
  ShowFileNameMessage(this, message.Text, message.Caption);
}

void TChartWindow::CmHelp() {
  THelpDialog dialog(this);
  dialog.Execute();
}

void TChartWindow::CmAbout() {
  ShowMessage(this, AboutText().toStdString(), "About Quorvel");
}
