// SIGTERM, SIGINT and SIGHUP, and the desktop session's end, ask the program
// to shut down as closing its window does: the signal only writes a byte
// into a pipe, and the event loop turns that into the request.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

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
