#include "app/chart_app.h"

#include <QApplication>
#include <QScreen>

#include "app/chart_window.h"
#include "platform/trace_console.h"
#include "store/globals.h"
#include "store/settings.h"

int RunQuorvel(int argc, char** argv, const std::function<void()>& onStart) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("MyProgram");
  if (onStart) onStart();
  TTraceConsole console;
  console.show();
  Trace("QV 1.0");

  // Every copy of the program reads the settings file.
  TGlobals globals;
  ReadSettings(globals);

  {
    TChartWindow window(globals);
    window.SetupWindow();
    // Without a window manager nobody maximises the window: give it the
    // screen's available area first.
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QApplication::exec();
  }
  console.Flush();
  console.close();
  // Shutdown always ends with exit code 0.
  return 0;
}
