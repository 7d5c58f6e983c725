// The installed program as a shell or a launcher starts it: the built
// binary in a child process with an environment of the test's choosing.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace {

struct TRun {
  int Status = -1;  // exit code, or -1 when the program did not exit by itself
  std::string Out, Err;
};

// The environment without any display, plus extra.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Starts the program in dir; its standard output and error go to files there.
pid_t Start(const TTempDir& dir, std::vector<std::string> arguments,
            const std::vector<std::string>& extraEnv) {
  arguments.insert(arguments.begin(), QUORVEL_PROGRAM);
  std::vector<std::string> env = Environment(extraEnv);
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, dir.File("out.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, dir.File("err.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string cwd = dir.Path();
  pid_t child = -1;
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd);
  if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) child = -1;
  std::filesystem::current_path(previous);
  posix_spawn_file_actions_destroy(&files);
  return child;
}

// Waits up to a minute; a program still running then is killed.
int Wait(pid_t child) {
  int status = 0;
  for (int i = 0; i < 6000; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

TRun RunProgram(const TTempDir& dir, const std::vector<std::string>& arguments,
                const std::vector<std::string>& extraEnv = {}) {
  TRun run;
  const pid_t child = Start(dir, arguments, extraEnv);
  if (child < 0) return run;
  run.Status = Wait(child);
  run.Out = dir.Read("out.txt");
  run.Err = dir.Read("err.txt");
  return run;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Program, AnswersWithoutADisplayAndRefusesMistakesWithCodeTwo) {
  TTempDir dir;
  TRun run = RunProgram(dir, {"--version"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "Quorvel 1.0\n");
  EXPECT_EQ(run.Err, "");

  run = RunProgram(dir, {"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out.rfind("Usage: quorvel [options] [DATA_DIR]\n", 0), 0u) << run.Out;
  EXPECT_EQ(run.Err, "");

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--bogus"}, {"--workdir"}, {"a", "b"}, {"--trace", ""}}) {
    SCOPED_TRACE(bad.front());
    run = RunProgram(dir, bad);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(Lines(run.Err), 2) << run.Err;
    EXPECT_EQ(run.Out, "");
  }

  // No display: one line that says so, exit code 1, and no settings file.
  run = RunProgram(dir, {});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_NE(run.Err.find("no display"), std::string::npos) << run.Err;
  EXPECT_FALSE(dir.Exists("qv.dat"));

  // A display that nobody answers: one line as well, not Qt's abort.
  run = RunProgram(dir, {}, {"DISPLAY=:31987"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_NE(run.Err.find("the display cannot be opened (DISPLAY=:31987)"), std::string::npos)
      << run.Err;
  EXPECT_FALSE(dir.Exists("qv.dat"));
}

TEST(Program, AWorkingDirectoryThatCannotBeUsedIsRefused) {
  TTempDir dir;
  dir.Write("a file", "");
  const TRun run =
      RunProgram(dir, {"--workdir", dir.File("a file/sub")}, {"QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(Lines(run.Err), 1) << run.Err;
  EXPECT_NE(run.Err.find(dir.File("a file/sub")), std::string::npos) << run.Err;
}

// As the launcher starts it: --workdir names a per-user directory that does
// not exist yet, DATA_DIR the day files; SIGTERM (a logout, systemd) ends it
// as a close does.
TEST(Program, StartsInItsWorkingDirectoryAndEndsOnSigtermAsAClose) {
  TTempDir dir;
  dir.Write("quotes/19970303.TXT", "");
  dir.Write("quotes/19970307.TXT", "");
  // Relative paths are the shell's, taken before the program enters --workdir.
  const pid_t child = Start(dir, {"--workdir", "share/quorvel", "--trace", "trace.txt", "quotes"},
                            {"QT_QPA_PLATFORM=offscreen", "QT_SCALE_FACTOR=1"});
  ASSERT_GT(child, 0);
  // The trace reaches its file from the event loop, once the program is up.
  for (int i = 0; i < 3000 && dir.Read("trace.txt").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(dir.Read("trace.txt").substr(0, 7), "QV 1.0\n");
  ::kill(child, SIGTERM);
  EXPECT_EQ(Wait(child), 0);
  EXPECT_EQ(dir.Read("share/quorvel/qv.dat"),
            "19970303\r\n19970307\r\n19970307\r\n19970303\r\ntxt\r\n" + dir.File("quotes") +
                "\r\n\r\nEnd\r\n");
  EXPECT_EQ(dir.Read("out.txt"), "") << "the trace goes to its file only";
}

}  // namespace
