#include "app/shutdown_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace {

int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnShutdownSignal(int) {
  const char byte = 1;
  // Nothing else is safe in a signal handler; a full pipe already holds a request.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

}  // namespace

TShutdownRequest::TShutdownRequest(std::function<void()> request) : request_(std::move(request)) {
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      char bytes[16];
      while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
      }
      Request();
    });
    struct sigaction action {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
  }
  // The session manager asks the program to save its data before the
  // session ends; a close writes the settings.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { Request(); });
  }
}

TShutdownRequest::~TShutdownRequest() {
  if (gPipe[0] < 0) return;
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

void TShutdownRequest::Request() {
  requested_ = true;
  if (request_) request_();
}
