// Placeholder until the dialogs land.
#include "app/chart_window.h"

void TChartWindow::CmPeriod() {}
void TChartWindow::CmDataFiles() {}
void TChartWindow::CmHelp() {}
