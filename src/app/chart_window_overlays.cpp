// The View menu's overlays: the moving averages, the company against the
// market and the volume bars switch on and off; the averages' lengths are
// asked in a small dialog. The chart pane keeps them, the session file
// (app/session_keeper) keeps them between runs.
#include <QAction>
#include <QMenu>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "dialogs/average_lengths_dialog.h"
#include "platform/trace.h"

void TChartWindow::CreateOverlayItems(QMenu* view) {
  auto add = [this, view](const char* text, int command, auto handler) {
    QAction* action = AddCommand(view->addAction(text), command);
    connect(action, &QAction::triggered, this, [this, handler](bool checked) {
      RunCommand([this, handler, checked] { handler(this, checked); });
      TraceFlush();
    });
    return action;
  };
  add("&Moving Averages", kCmMovingAverages, [](TChartWindow* w, bool on) {
    w->CmMovingAverages(on);
  })->setCheckable(true);
  add("Moving Average Le&ngths...", kCmAverageLengths,
      [](TChartWindow* w, bool) { w->CmAverageLengths(); });
  add("Company vs Mar&ket", kCmCompanyVsMarket, [](TChartWindow* w, bool on) {
    w->CmCompanyVsMarket(on);
  })->setCheckable(true);
  add("&Volume Bars", kCmVolumeBars, [](TChartWindow* w, bool on) {
    w->CmVolumeBars(on);
  })->setCheckable(true);
}

void TChartWindow::SetOverlays(const TOverlays& overlays) {
  chart_->SetOverlays(overlays);
  const std::pair<int, bool> checks[] = {{kCmMovingAverages, overlays.MovingAverages},
                                         {kCmCompanyVsMarket, overlays.CompanyVsMarket},
                                         {kCmVolumeBars, overlays.VolumeBars}};
  for (const auto& [command, on] : checks)
    if (QAction* action = CommandAction(command)) action->setChecked(on);
}

void TChartWindow::CmMovingAverages(bool shown) {
  TOverlays overlays = chart_->Overlays();
  overlays.MovingAverages = shown;
  chart_->SetOverlays(overlays);
}

void TChartWindow::CmAverageLengths() {
  TOverlays overlays = chart_->Overlays();
  TAverageLengthsDialog dialog(this, overlays.Lengths);
  if (dialog.exec() != QDialog::Accepted) return;
  overlays.Lengths = dialog.Lengths();
  // New lengths are asked for to be seen.
  overlays.MovingAverages = true;
  SetOverlays(overlays);
}

void TChartWindow::CmCompanyVsMarket(bool shown) {
  TOverlays overlays = chart_->Overlays();
  overlays.CompanyVsMarket = shown;
  chart_->SetOverlays(overlays);
}

void TChartWindow::CmVolumeBars(bool shown) {
  TOverlays overlays = chart_->Overlays();
  overlays.VolumeBars = shown;
  chart_->SetOverlays(overlays);
}
