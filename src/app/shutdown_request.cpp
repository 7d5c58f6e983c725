#include "app/shutdown_request.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>

namespace {

int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t ShutdownSignals() {
  sigset_t mask;
  sigemptyset(&mask);
  for (int signal : kSignals) sigaddset(&mask, signal);
  return mask;
}

// Threads started while the signals are held keep them held, so the
// signals reach the user-interface thread, whose mask is the one that changes.
bool gHeld = false;
sigset_t gMaskBeforeHold;
sigset_t gMaskBeforeRequest;

extern "C" void OnShutdownSignal(int) {
  const char byte = 1;
  // Nothing else is safe in a signal handler; a full pipe already holds a request.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

}  // namespace

THeldShutdownSignals::THeldShutdownSignals() {
  if (gHeld) return;
  const sigset_t mask = ShutdownSignals();
  gHeld = pthread_sigmask(SIG_BLOCK, &mask, &gMaskBeforeHold) == 0;
}

THeldShutdownSignals::~THeldShutdownSignals() {
  // The program ends anyway: a signal that came while it was ending asked
  // for just that, and is not let through to end it by its default action.
  if (gHeld) {
    const sigset_t mask = ShutdownSignals();
    const timespec now{0, 0};
    while (sigtimedwait(&mask, nullptr, &now) > 0) {
    }
  }
  Release();
}

void THeldShutdownSignals::Release() {
  if (!gHeld) return;
  gHeld = false;
  pthread_sigmask(SIG_SETMASK, &gMaskBeforeHold, nullptr);
}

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
  // A signal held since the start comes now, as a request.
  const sigset_t mask = ShutdownSignals();
  pthread_sigmask(SIG_UNBLOCK, &mask, &gMaskBeforeRequest);
  // The session manager asks the program to save its data before the
  // session ends; a close writes the settings.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { Request(); });
  }
}

TShutdownRequest::~TShutdownRequest() {
  // Held again while the program ends, if they were held before.
  pthread_sigmask(SIG_SETMASK, &gMaskBeforeRequest, nullptr);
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
