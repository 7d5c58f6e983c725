// SIGTERM, SIGINT and SIGHUP, and the desktop session's end, ask the program
// to shut down as closing its window does: the signal only writes a byte
// into a pipe, and the event loop turns that into the request.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// From the program's start until a TShutdownRequest exists, those signals
// are held: one that comes meanwhile waits for the handlers and is then
// taken as a request, instead of ending the program before it could write
// its settings. The hold ends when this goes, or earlier by Release (a start
// that fails, whose message box a signal should still end).
class THeldShutdownSignals {
 public:
  THeldShutdownSignals();
  ~THeldShutdownSignals();
  THeldShutdownSignals(const THeldShutdownSignals&) = delete;
  THeldShutdownSignals& operator=(const THeldShutdownSignals&) = delete;

  static void Release();
};

class TShutdownRequest : public QObject {
 public:
  // request runs on the user-interface thread, once per signal or session end.
  explicit TShutdownRequest(std::function<void()> request);
  ~TShutdownRequest() override;
  TShutdownRequest(const TShutdownRequest&) = delete;
  TShutdownRequest& operator=(const TShutdownRequest&) = delete;

  // A request has come.
  bool Requested() const { return requested_; }

 private:
  void Request();

  std::function<void()> request_;
  QSocketNotifier* notifier_ = nullptr;
  bool requested_ = false;
};
