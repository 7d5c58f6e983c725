// The program as it starts in a directory: the settings read from its
// qv.dat, the main window made, set up and shown. The directory is current
// while the window lives.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "app/chart_window.h"
#include "platform/dir_services.h"
#include "store/globals.h"
#include "store/settings.h"

class TStartedWindow {
 public:
  explicit TStartedWindow(const std::string& dir) : inside_(dir) {
    ReadSettings(Globals);
    Window = std::make_unique<TChartWindow>(Globals);
    Window->SetupWindow();
    Window->show();
  }

 private:
  TCurrentDirGuard inside_;  // first: entered before the settings are read

 public:
  TGlobals Globals;
  std::unique_ptr<TChartWindow> Window;
};
