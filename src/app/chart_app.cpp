#include "app/chart_app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/chart_window.h"
#include "app/command_line.h"
#include "app/launcher_dir.h"
#include "app/paint_threads.h"
#include "app/session_keeper.h"
#include "app/shutdown_request.h"
#include "market/market_update.h"
#include "platform/dir_services.h"
#include "platform/folder_lock.h"
#include "platform/safe_file.h"
#include "platform/trace_console.h"
#include "platform/trace_copy.h"
#include "store/globals.h"
#include "store/session_file.h"
#include "store/settings.h"

namespace {

// The desktop file's name (without .desktop) and the AppStream component's id.
constexpr const char* kDesktopId = "org.quorvel.quorvel";

// While the application opens its display, Qt's messages are held back. A
// display that does not answer (a DISPLAY whose server has gone) ends in a
// fatal message and abort(): that becomes one line and the no-display exit
// code instead. Once the display is open, the held messages go on as usual.
class TDisplayOpening {
 public:
  TDisplayOpening() { previous_ = qInstallMessageHandler(&Hold); }
  ~TDisplayOpening() {
    qInstallMessageHandler(previous_);
    for (const THeld& held : held_) {
      const QMessageLogContext context(nullptr, 0, nullptr, held.Category.c_str());
      if (previous_)
        previous_(held.Type, context, held.Message);
      else
        qt_message_output(held.Type, context, held.Message);
    }
    held_.clear();
  }
  TDisplayOpening(const TDisplayOpening&) = delete;
  TDisplayOpening& operator=(const TDisplayOpening&) = delete;

 private:
  struct THeld {
    QtMsgType Type;
    std::string Category;
    QString Message;
  };

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
      held_.push_back({type, context.category ? context.category : "", message});
      return;
    }
    std::string displays;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      const char* value = std::getenv(name);
      if (value && *value)
        displays += std::string(displays.empty() ? "" : ", ") + name + "=" + value;
    }
    const QString firstLine = message.section('\n', 0, 0);
    if (message.contains("platform plugin"))
      std::fprintf(stderr, "quorvel: the display cannot be opened (%s)\n", displays.c_str());
    else
      std::fprintf(stderr, "quorvel: %s\n", firstLine.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(kExitNoDisplay);
  }

  static inline QtMessageHandler previous_ = nullptr;
  static inline std::vector<THeld> held_;
};

int BadCommandLine(const std::string& message) {
  std::fprintf(stderr, "quorvel: %s\n", message.c_str());
  return kExitBadCommandLine;
}

// mkdir -p on the path's bytes as they are (errno tells why it failed).
bool MakePath(const std::string& dir) {
  for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    const std::string part = dir.substr(0, end);
    struct stat status {};
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (::stat(part.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

// Makes dir (created when missing) the current directory; an error text on failure.
std::string EnterWorkDir(const std::string& dir) {
  if (dir.empty()) return {};
  if (!MakePath(dir))
    return "cannot create the working directory " + dir + ": " + std::strerror(errno);
  if (!AdoptProcessDir(dir))
    return "cannot enter the working directory " + dir + ": " + std::strerror(errno);
  return {};
}

// Takes the start-up directory for this copy of the program: the lock that
// tells it whether another copy works there, and what crashed writes of
// ours left there (only when no other copy might be writing right now).
void TakeStartDir(TGlobals& globals, const TFolderLock& lock) {
  globals.FolderInUse = lock.HeldElsewhere();
  if (globals.FolderInUse) return;
  RemoveStaleTempFiles(PathIn(globals.StartDir, kSettingsFileName));
  RemoveStaleTempFiles(PathIn(globals.StartDir, kAveragesFileName));
  RemoveStaleTempFiles(PathIn(globals.StartDir, kSessionFileName));
}

// Where the current directory cannot be told.
constexpr const char* kNoCurrentDirText =
    "the current directory cannot be found (it was removed, or its path is too long)";

// A failure to start: one line on standard error and, when the desktop's
// launcher started the program (box), where nobody reads that, a message
// box as well.
int StartFailure(int argc, char** argv, bool box, const std::function<void()>& onStart,
                 const std::string& message, int code) {
  std::fprintf(stderr, "quorvel: %s\n", message.c_str());
  std::fflush(stderr);
  if (box) {
    // Nothing to save yet: a signal ends the box as it would end any program.
    TShutdownHandlers::Uninstall();
    std::optional<TDisplayOpening> opening(std::in_place);
    QApplication application(argc, argv);
    opening.reset();
    if (onStart) onStart();
    QMessageBox box(QMessageBox::Critical, "Quorvel",
                    QString::fromLocal8Bit("Quorvel could not start: " + message + "."));
    box.exec();
  }
  return code;
}

// Ends every dialog and message box that is open, innermost first, as
// their Cancel would.
void CancelOpenDialogs() {
  for (int guard = 0; guard < 100; ++guard) {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal.data());
    if (!dialog) break;
    dialog->reject();
    if (modal && modal == QApplication::activeModalWidget()) break;
  }
}

}  // namespace

int RunQuorvel(int argc, char** argv, const std::function<void()>& onStart) {
  // From here on a signal asks for a close, also before the window exists.
  const TShutdownHandlers shutdownHandlers;
  // Relative paths are taken from where the program starts.
  AdoptProcessDir();
  const TCommandLine line = ParseCommandLine(ArgumentBytes(argc, argv));
  switch (line.Action) {
    case TCommandLine::TAction::ShowHelp:
    case TCommandLine::TAction::ShowVersion:
      std::fputs(line.Text.c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Error:
      std::fputs(line.Text.c_str(), stderr);
      return kExitBadCommandLine;
    case TCommandLine::TAction::Run:
      break;
  }
  if (!line.PlatformGiven && !EnvironmentHasDisplay()) {
    std::fputs(
        "quorvel: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n",
        stderr);
    return kExitNoDisplay;
  }
  // Paths on the command line are the shell's: relative ones are taken
  // from the directory the program was started in, before --workdir.
  int traceFd = -1;
  std::string traceName = line.TraceFile;
  if (line.TraceFile == "-") {
    traceFd = STDOUT_FILENO;
    traceName = "standard output";
  } else if (!line.TraceFile.empty()) {
    std::string error;
    traceFd = OpenTraceFile(line.TraceFile, error);
    if (traceFd < 0)
      return BadCommandLine("cannot write the trace file " + line.TraceFile + ": " + error);
  }
  std::optional<std::string> dataDir = line.DataDir;
  if (dataDir) *dataDir = PathIn(CurrentDir(), *dataDir);
  if (dataDir && dataDir->front() != '/') {
    if (traceFd > STDERR_FILENO) ::close(traceFd);
    return BadCommandLine("cannot find the relative DATA_DIR " + *dataDir + ": " +
                          kNoCurrentDirText);
  }
  std::string workDir = line.WorkDir;
  if (line.Desktop) {
    const TLauncherDir launcherDir = LauncherDir();
    if (launcherDir.Dir.empty())
      return StartFailure(argc, argv, true, onStart, launcherDir.Error, kExitNoWorkDir);
    workDir = launcherDir.Dir;
  }
  if (const std::string error = EnterWorkDir(workDir); !error.empty()) {
    if (traceFd > STDERR_FILENO) ::close(traceFd);
    if (line.Desktop) return StartFailure(argc, argv, true, onStart, error, kExitBadCommandLine);
    return BadCommandLine(error);
  }
  // Without a start-up directory qv.dat and Averages.QV would go wherever
  // the current directory is at the time: the data directory.
  TGlobals globals;
  globals.StartDir = CurrentDir();
  if (globals.StartDir.empty()) {
    if (traceFd > STDERR_FILENO) ::close(traceFd);
    return StartFailure(
        argc, argv, line.Desktop, onStart,
        std::string(kNoCurrentDirText) + "; start it in another directory or give --workdir DIR",
        kExitNoWorkDir);
  }
  const TFolderLock lock(globals.StartDir);
  TakeStartDir(globals, lock);

  ShareArenasUnderAnAddressLimit();
  std::optional<TDisplayOpening> opening(std::in_place);
  QApplication application(argc, argv);
  opening.reset();
  if (!StartPaintThreadsUnderAnAddressLimit()) {
    std::fputs(
        "quorvel: no thread can be started to paint the window (is the address space "
        "limited, ulimit -v?)\n",
        stderr);
    return kExitNoDisplay;
  }
  // The identity the desktop sees: one reverse-DNS id, the launcher's name
  // org.quorvel.quorvel.desktop, is the window's class on X11 (its
  // StartupWMClass) and its application id on Wayland. The window's title
  // stays "Quorvel 1.0".
  QApplication::setApplicationName(kDesktopId);
  QApplication::setApplicationVersion("1.0");
  QGuiApplication::setDesktopFileName(kDesktopId);
  if (onStart) onStart();
  // The console starts hidden: the Chart menu's Trace Console shows it.
  TTraceConsole console;
  console.CopyTo(traceFd, traceName);
  Trace("QV 1.0");

  // Every copy of the program reads the settings file, then the session.
  ReadSettings(globals);
  const TSessionRead session = ReadSession(PathIn(globals.StartDir, kSessionFileName));

  {
    TChartWindow window(globals);
    TShutdownRequest shutdown([&window] {
      CancelOpenDialogs();
      window.QuietClose = true;
      window.close();
    });
    window.SetTraceConsole(&console);
    TSessionKeeper keeper(window, session, !line.NoRestore);
    if (dataDir) window.RunCommand([&] { window.SetDataDir(*dataDir); });
    window.SetupWindow();
    if (!shutdown.Requested()) {
      keeper.ShowWindow();
      // From the event loop: the restored chart's load dialog and market
      // window come over the window already shown.
      QMetaObject::invokeMethod(
          &keeper, [&keeper] { keeper.RestoreLastChart(); }, Qt::QueuedConnection);
      QApplication::exec();
    }
  }
  console.Flush();
  console.CopyTo(-1, {});
  if (traceFd > STDERR_FILENO) ::close(traceFd);
  console.close();
  // Shutdown always ends with exit code 0.
  return 0;
}
