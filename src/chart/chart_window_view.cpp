// Placeholder until the chart display lands.
#include <QPainter>

#include "app/chart_window.h"

// Each handler here has an empty body, so painting, zooming, tracking, scrolling and the readout
// can be called but draw and change nothing.
void TChartWindow::Paint(QPainter&) {}
void TChartWindow::DrawCharts(ICanvas&) {}
void TChartWindow::UpdateReadout(int) {}
void TChartWindow::ZoomIn(int16_t) {}
void TChartWindow::ButtonUp() {}
void TChartWindow::ZoomOut() {}
void TChartWindow::TrackMouse(int16_t) {}
void TChartWindow::HorzScroll(int) {}
void TChartWindow::SyncScrollBar() {}
void TChartWindow::CreateReadout() {}
