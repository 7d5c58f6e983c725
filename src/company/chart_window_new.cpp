// Placeholder until the New command lands.
#include "app/chart_window.h"

void TChartWindow::CmNew() {}
