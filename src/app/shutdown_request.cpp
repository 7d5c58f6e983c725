#include "app/shutdown_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>

namespace {

int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal wrote its byte and the event loop has not taken it yet. Set by
// the handler on any thread, so an atomic that needs no lock.
std::atomic<bool> gUntaken{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnShutdownSignal(int signal) {
  if (gUntaken.load()) {
    // Nobody took the first one: end as without a handler.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  gUntaken.store(true);
  const char byte = 1;
  // Nothing else is safe in a signal handler; a full pipe already holds a request.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

}  // namespace

TShutdownHandlers::TShutdownHandlers() {
  if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  installed_ = true;
  gUntaken.store(false);
  struct sigaction action {};
  action.sa_handler = OnShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

TShutdownHandlers::~TShutdownHandlers() {
  if (installed_) Uninstall();
}

void TShutdownHandlers::Uninstall() {
  if (gPipe[0] < 0) return;
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

TShutdownRequest::TShutdownRequest(std::function<void()> request) : request_(std::move(request)) {
  if (gPipe[0] >= 0) {
    // A signal that came before is read at once, from the event loop.
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      gUntaken.store(false);
      char bytes[16];
      while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
      }
      Request();
    });
  }
  // The session manager asks the program to save its data before the
  // session ends; a close writes the settings.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { Request(); });
  }
}

void TShutdownRequest::Request() {
  requested_ = true;
  if (request_) request_();
}
