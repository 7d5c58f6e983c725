// The program's own files, qv.dat and Averages.QV, where the disk, another
// copy of the program or the shell make trouble: the whole program in a
// child process each time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/chart_app.h"
#include "app/chart_window.h"
#include "store/dates.h"
#include "support/built_program.h"
#include "support/program_child.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

// Runs RunQuorvel in a child process started in dir with the given
// arguments (bytes, as a shell passes them). Every message box is noted in
// dir/boxes.txt ("caption|text" lines) and closed; user() runs once the main
// window is shown (none: the window is closed at once). enter() takes the
// child into the directory it starts in (by default dir). Returns the exit
// code (-1 when the child did not exit by itself).
int RunInChild(const std::string& dir, std::vector<std::string> arguments,
               const std::function<void(TChartWindow*)>& user = {},
               const std::function<bool()>& enter = {}) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (enter ? !enter() : ::chdir(dir.c_str()) != 0) ::_exit(90);
    ::alarm(60);
    arguments.insert(arguments.begin(), "quorvel");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string boxes = dir + "/boxes.txt";
    const int code = RunQuorvel(static_cast<int>(arguments.size()), argv.data(), [&] {
      auto* poll = new QTimer(qApp);
      QObject::connect(poll, &QTimer::timeout, [poll, &user, boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          std::ofstream(boxes, std::ios::app)
              << box->windowTitle().toStdString() << "|" << box->text().toStdString() << "\n";
          box->accept();
          return;
        }
        TChartWindow* window = MainWindow();
        if (!window || !window->isVisible()) return;
        poll->stop();
        if (user) user(window);
        window->close();
      });
      poll->start(5);
    });
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The built program started in dir, its standard error into dir/err.txt;
// the environment without the named variables, plus extra.
pid_t SpawnProgram(const TTempDir& dir, std::vector<std::string> arguments,
                   const std::vector<std::string>& extra) {
  arguments.insert(arguments.begin(), QUORVEL_PROGRAM);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& mine : extra)
      replaced =
          replaced || entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, dir.Path().c_str());
  posix_spawn_file_actions_addopen(&files, 2, dir.File("err.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&files);
  return child;
}

// Waits until the file holds text (up to 30 s).
bool WaitFor(const TTempDir& dir, const std::string& name, const std::string& text) {
  for (int i = 0; i < 3000; ++i) {
    if (dir.Read(name).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int EndProgram(pid_t child) {
  ::kill(child, SIGTERM);
  return Wait(child);
}

// Weekdays from 3 March 1997 of 310 companies, enough for market figures,
// and settings that chart them.
const std::string kSettings =
    "19970303\r\n19970307\r\n19970307\r\n19970303\r\nTXT\r\ndata\r\n\r\nEnd\r\n";
void WriteMarket(const TTempDir& start, const std::string& dataDir = "data") {
  int32_t date = 19970303;
  for (int day = 0; day < 5; ++day) {
    std::string text;
    for (int i = 0; i < 310; ++i)
      text += "C" + std::to_string(i) + "," + std::to_string(date) + ",1.000,1,1,1.010,100\r\n";
    start.Write(dataDir + "/" + std::to_string(date) + ".TXT", text);
    NextWeekday(date, 99999999);
  }
  start.Write("qv.dat", kSettings);
}

// A disk error part-way through qv.dat: what was read is used, the rest is
// reset for this run, and the good file is never written over.
TEST(OwnFiles, ASettingsFileThatFailsToReadIsNotWrittenOver) {
  TTempDir start;
  WriteMarket(start);
  // The read gets the first two lines, then EIO.
  const pid_t child = SpawnProgram(
      start, {"--trace", "trace.txt"},
      {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" QUORVEL_FAULT_SHIM,
       "QUORVEL_FAULT_READ=qv.dat:20", "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"});
  ASSERT_GT(child, 0);
  EXPECT_TRUE(WaitFor(start, "trace.txt", "qv.dat: line 3 unreadable, NewestDate reset\n"))
      << start.Read("trace.txt") << start.Read("err.txt");
  EXPECT_EQ(EndProgram(child), 0) << start.Read("err.txt");
  EXPECT_EQ(start.Read("qv.dat"), kSettings);
}

// A second copy in the folder of a running one reads the settings and
// charts as usual, but writes neither qv.dat nor Averages.QV, and leaves
// the first copy's temporary files alone; it says so once and in its title.
TEST(OwnFiles, ASecondCopyInOneFolderWritesNeitherFile) {
  TTempDir start;
  WriteMarket(start);
  const pid_t first = SpawnProgram(start, {"--trace", "first.txt"}, {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor(start, "first.txt", "QV 1.0\n")) << start.Read("err.txt");
  start.Write("Averages.QV.tmp.Ab3dE9", "the first copy's write");
  std::string title;
  const int status = RunInChild(start.Path(), {"--trace", "second.txt"}, [&](TChartWindow* window) {
    window->CmMarket();
    if (!window->MarketShown || window->MarketSeries.Count() != 5) ::_exit(94);
    window->Globals().PeriodFrom = 19970304;  // as the period dialog would
    if (window->windowTitle() != "Quorvel 1.0 (read only)") ::_exit(95);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(start.Read("boxes.txt"),
            "Settings Not Saved|" + start.File("qv.dat") +
                "\nAnother copy of Quorvel works in this folder. This copy leaves the settings "
                "file and the cache Averages.QV as they are; its settings stay in force while it "
                "runs.\n");
  EXPECT_EQ(start.Read("qv.dat"), kSettings);
  EXPECT_FALSE(start.Exists("Averages.QV"));
  EXPECT_FALSE(start.Exists("quorvel.ini"));
  EXPECT_TRUE(start.Exists("Averages.QV.tmp.Ab3dE9"));
  EXPECT_NE(start.Read("second.txt")
                .find("Averages.QV kept: another copy of Quorvel works in this folder\n"),
            std::string::npos);
  EXPECT_EQ(EndProgram(first), 0);
  // Alone in the folder again: the next copy writes its files and removes
  // what writes that never ended left behind.
  start.Write("qv.dat.tmp", "left by a crash");
  EXPECT_EQ(RunInChild(start.Path(), {}, [](TChartWindow* window) { window->CmMarket(); }), 0);
  EXPECT_TRUE(start.Exists("Averages.QV"));
  EXPECT_FALSE(start.Exists("Averages.QV.tmp.Ab3dE9"));
  EXPECT_FALSE(start.Exists("qv.dat.tmp"));
}

// Started in a directory that is gone, the program has no start-up
// directory for its files: it says so and ends, unless --workdir names one.
TEST(OwnFiles, WithoutAStartDirectoryItEndsUnlessAWorkingDirectoryIsGiven) {
  TTempDir start;
  WriteMarket(start);
  const std::string gone = start.File("gone");
  auto runInGone = [&](std::vector<std::string> arguments) {
    return RunInChild(start.Path(), std::move(arguments), {}, [&] {
      return ::mkdir(gone.c_str(), 0700) == 0 && ::chdir(gone.c_str()) == 0 &&
             ::rmdir(gone.c_str()) == 0 &&
             std::freopen(start.File("err.txt").c_str(), "w", stderr) != nullptr;
    });
  };
  EXPECT_EQ(runInGone({start.File("data")}), 1);
  const std::string err = start.Read("err.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("the current directory cannot be found"), std::string::npos) << err;
  EXPECT_FALSE(start.Exists("data/qv.dat")) << "nothing is written where it does not belong";
  EXPECT_FALSE(start.Exists("data/Averages.QV"));

  EXPECT_EQ(runInGone({"--workdir", start.File("work"), start.File("data")}), 0);
  EXPECT_EQ(start.Read("work/qv.dat"), "19970303\r\n19970307\r\n19970307\r\n19970303\r\ntxt\r\n" +
                                           start.File("data") + "\r\n\r\nEnd\r\n");
  EXPECT_FALSE(start.Exists("data/qv.dat"));
}

// Started by the launcher, where nobody sees standard error, a failure to
// start is shown in a message box as well.
TEST(OwnFiles, TheLauncherShowsAFailureToStartInABox) {
  TTempDir start;
  start.Write("a file", "");
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string kept = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", start.File("a file").c_str(), 1);
  const int status = RunInChild(start.Path(), {"--desktop"});
  if (previous)
    ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(start.Read("boxes.txt"),
            "Quorvel|Quorvel could not start: cannot create the working "
            "directory " +
                start.File("a file/quorvel") + ": Not a directory.\n");
}

// Under a limited address space (ulimit -v) the window still paints its
// large fills (Qt hands them to pool threads) and closes. The sanitizers
// reserve far more address space than any such limit.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(OwnFiles, TheWindowPaintsAndClosesUnderALimitedAddressSpace) {
  TTempDir start;
  WriteMarket(start);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // Room for the program, little for new threads: each costs its stack
    // and, unless arenas are shared, 64 MiB of malloc arena.
    std::ifstream status("/proc/self/status");
    std::string line;
    long kib = 0;
    while (std::getline(status, line))
      if (line.rfind("VmSize:", 0) == 0) kib = std::stol(line.substr(7));
    const rlim_t bytes = static_cast<rlim_t>(kib + 160 * 1024) * 1024;
    const rlimit limit{bytes, bytes};
    if (kib == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(90);
    ::_exit(RunInChild(start.Path(), {},
                       [](TChartWindow* window) {
                         for (int i = 0; i < 3; ++i) window->grab();
                       }) == 0
                ? 0
                : 91);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the program hung (and was ended by its alarm)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// Paths whose bytes are not UTF-8 (a Latin-1 file system, an old archive)
// name their files byte for byte.
TEST(OwnFiles, PathsThatAreNotUtf8NameTheirFilesByteForByte) {
  TTempDir start;
  const std::string quotes = "quotes-\xE9t\xE9";
  WriteMarket(start, quotes);
  const std::string work = start.File("work-\xFF\xFE");
  EXPECT_EQ(RunInChild(start.Path(), {"--workdir", work, "--trace", "trace-\xE4.txt", quotes}), 0);
  std::ifstream settings(work + "/qv.dat", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(settings)),
                            std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "19970303\r\n19970307\r\n19970307\r\n19970303\r\ntxt\r\n" +
                         start.File(quotes) + "\r\n\r\nEnd\r\n");
  EXPECT_EQ(start.Read("trace-\xE4.txt").substr(0, 7), "QV 1.0\n");
}

}  // namespace
