// SIGTERM, SIGINT and SIGHUP, and the desktop session's end, ask the program
// to shut down as closing its window does: the signal only writes a byte
// into a pipe, and the event loop turns that into the request.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The signals' handlers, installed from the program's start: a signal that
// comes before the window exists waits in the pipe and is taken as a request
// once the window's TShutdownRequest exists. A second signal while the first
// is still not taken (a program that hangs) ends the program at once, by the
// signal's default action, as it would end any program.
class TShutdownHandlers {
 public:
  // Installs them, unless they are installed already.
  TShutdownHandlers();
  // The default actions again, if this one installed the handlers.
  ~TShutdownHandlers();
  TShutdownHandlers(const TShutdownHandlers&) = delete;
  TShutdownHandlers& operator=(const TShutdownHandlers&) = delete;

  // The default actions at once, whoever installed them (a start that
  // fails, whose message box a signal should end as before).
  static void Uninstall();

 private:
  bool installed_ = false;
};

class TShutdownRequest : public QObject {
 public:
  // request runs on the user-interface thread, once per signal or session end.
  explicit TShutdownRequest(std::function<void()> request);
  ~TShutdownRequest() override = default;
  TShutdownRequest(const TShutdownRequest&) = delete;
  TShutdownRequest& operator=(const TShutdownRequest&) = delete;

  // A request has come.
  bool Requested() const { return requested_; }

 private:
  void Request();

  TShutdownHandlers handlers_;  // when the program's start did not install them
  std::function<void()> request_;
  QSocketNotifier* notifier_ = nullptr;
  bool requested_ = false;
};
