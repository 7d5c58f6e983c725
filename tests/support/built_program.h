// The built program (QUORVEL_PROGRAM) as a shell or a launcher starts it: in
// a child process, in a directory and with an environment of the test's
// choosing.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

struct TRun {
  int Status = -1;  // exit code, or -1 when the program did not exit by itself
  std::string Out, Err;
};

// The environment without any display, plus extra.
inline std::vector<std::string> Environment(const std::vector<std::string>& extra) {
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

// Starts the program in dir; its standard output and error go to files
// there, or standard output to stdoutFd (a pipe of the test's) when given.
inline pid_t Start(const TTempDir& dir, std::vector<std::string> arguments,
                   const std::vector<std::string>& extraEnv, int stdoutFd = -1) {
  arguments.insert(arguments.begin(), QUORVEL_PROGRAM);
  std::vector<std::string> env = Environment(extraEnv);
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (stdoutFd >= 0)
    posix_spawn_file_actions_adddup2(&files, stdoutFd, 1);
  else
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
inline int Wait(pid_t child) {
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

inline TRun RunProgram(const TTempDir& dir, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& extraEnv = {}) {
  TRun run;
  const pid_t child = Start(dir, arguments, extraEnv);
  if (child < 0) return run;
  run.Status = Wait(child);
  run.Out = dir.Read("out.txt");
  run.Err = dir.Read("err.txt");
  return run;
}

inline int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}
