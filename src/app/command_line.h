// The command line:
//   quorvel [--workdir DIR] [--trace FILE|-] [--no-restore] [DATA_DIR]
//   quorvel --help | --version
// Read before the application object exists, so that --help, --version
// and a mistyped option work without a display. Qt's own options
// (-platform, -display, -style, ...) are let through to Qt.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

struct TCommandLine {
  enum class TAction {
    Run,
    ShowHelp,     // Text goes to standard output, exit code 0
    ShowVersion,  // Text goes to standard output, exit code 0
    Error,        // Text goes to standard error, exit code 2
  };
  TAction Action = TAction::Run;
  std::string Text;
  // The start-up directory: qv.dat and Averages.QV are read and written
  // there. Empty: the current directory.
  std::string WorkDir;
  // Sets the data directory as Setup > Data Files would.
  std::optional<std::string> DataDir;
  // Where every trace line is copied: a file name, or "-" for standard
  // output. Empty: no copy.
  std::string TraceFile;
  // --no-restore: the last chart is not reopened this time.
  bool NoRestore = false;
  // -platform was given: Qt is told where to show its windows.
  bool PlatformGiven = false;
};

inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitNoDisplay = 1;

// arguments[0] is the program's name.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The environment names a display (DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM set and not empty).
bool EnvironmentHasDisplay();
