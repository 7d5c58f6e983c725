// The commands that only run a dialog: Period, Data Files and Help.
#include "app/chart_window.h"
#include "dialogs/help_dialog.h"
#include "dialogs/period_dialog.h"
#include "dialogs/setup_dialog.h"

void TChartWindow::CmPeriod() {
  TPeriodDialog dialog(this, globals_);
  if (dialog.Execute() != kIdOk) return;
  // The charts were drawn for the old period: both vanish until New or
  // Market is run again.
  MarketShown = false;
  CompanyShown = false;
  InvalidateCharts();
}

void TChartWindow::CmDataFiles() {
  // The charts on screen stay as they are until the next New or Market.
  TSetupDialog dialog(this, globals_);
  dialog.Execute();
}

void TChartWindow::CmHelp() {
  THelpDialog dialog(this);
  dialog.Execute();
}
