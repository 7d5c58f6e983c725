// The whole program in a child process, started as a user would start it:
// in a working directory with qv.dat, the trace copied into a file
// (--trace), and a "user" acting once the main window is shown.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/chart_app.h"
#include "app/chart_window.h"
#include "platform/dialog.h"

inline TChartWindow* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TChartWindow*>(widget)) return window;
  return nullptr;
}

inline TDialog* ActiveDialog() {
  return qobject_cast<TDialog*>(QApplication::activeModalWidget());
}

inline void ClickButton(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text) button->click();
}

// Runs the program in a child process inside dir with the given arguments
// (by default the trace copied to dir/trace.txt) and its standard output
// going to dir/stdout.txt; user() runs in the child once the main window is
// shown, atStart (when given) as soon as the application object exists,
// before the window and the signal handlers. Returns the child's exit
// status (-1 when it did not exit normally).
inline int RunProgram(const std::string& dir, const std::function<void()>& user,
                      std::vector<std::string> arguments = {"--trace", "trace.txt"},
                      const std::function<void()>& atStart = {}) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(90);
    if (!std::freopen("stdout.txt", "w", stdout)) ::_exit(91);
    // A watchdog: a program that does not close fails the test instead of hanging it.
    ::alarm(60);
    arguments.insert(arguments.begin(), "quorvel");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The user acts once the main window is on the screen.
    int code = RunQuorvel(static_cast<int>(arguments.size()), argv.data(), [&] {
      if (atStart) atStart();
      auto* poll = new QTimer(qApp);
      QObject::connect(poll, &QTimer::timeout, [poll, &user] {
        TChartWindow* window = MainWindow();
        if (!window || !window->isVisible()) return;
        poll->stop();
        user();
      });
      poll->start(10);
    });
    std::fflush(stdout);
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
