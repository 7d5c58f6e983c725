// The command line:
//   quorvel [--workdir DIR | --desktop] [--trace FILE|-] [--no-restore] [DATA_DIR]
//   quorvel --help | --version
// Read before the application object exists, so that --help, --version
// and a mistyped option work without a display. Qt's own options
// (-platform, -display, -style, ...) are let through to Qt.
//
// The arguments are bytes, as the shell hands them over, and the paths in
// the result are the same bytes: a name that is not valid in the locale's
// encoding still names its file.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  // Started by the desktop's launcher: the start-up directory is the
  // per-user data directory (launcher_dir.h), and a failure to start is
  // shown in a message box too.
  bool Desktop = false;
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
// The directory to work in cannot be told (getcwd fails: it was deleted, or
// its path is longer than the system takes) and no --workdir names one.
inline constexpr int kExitNoWorkDir = 1;

// arguments[0] is the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// argv as bytes.
std::vector<std::string> ArgumentBytes(int argc, char** argv);

// The environment names a display (DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM set and not empty).
bool EnvironmentHasDisplay();
