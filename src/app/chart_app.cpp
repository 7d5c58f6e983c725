#include "app/chart_app.h"

#include <QApplication>

#include "app/chart_window.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/trace_console.h"

int RunQuorvel(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("MyProgram");
  TTraceConsole console;
  console.show();
  Trace("QV 1.0");

  // Every copy of the program reads the settings file.
  TGlobals globals;
  ReadSettings(globals);

  int exitCode = 0;
  {
    TChartWindow window(globals);
    window.SetupWindow();
    window.show();
    QObject::connect(&application, &QApplication::lastWindowClosed, &application,
                     &QApplication::quit);
    exitCode = QApplication::exec();
    (void)exitCode;
  }
  console.Flush();
  console.close();
  // Shutdown always ends with exit code 0.
  return 0;
}
