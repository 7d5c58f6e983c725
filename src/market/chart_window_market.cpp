// Placeholder until the Market command lands.
#include "app/chart_window.h"

void TChartWindow::CmMarket() {}
