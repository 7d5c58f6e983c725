#include "app/paint_threads.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <memory>

namespace {

// Enough for the painter's span functions; far less address space than
// the default of the stack limit (usually 8 MiB) a thread.
constexpr unsigned kStackBytes = 1024 * 1024;
constexpr int kMostThreads = 4;
constexpr int kStartMilliseconds = 5000;

bool AddressSpaceLimited() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// Whether a thread with that stack can be created now. Qt's own failure to
// create one cannot be seen from here; ours can.
bool CanStartThread(std::size_t stackBytes) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  ::pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  const bool started =
      ::pthread_create(
          &thread, &attributes, [](void*) -> void* { return nullptr; }, nullptr) == 0;
  ::pthread_attr_destroy(&attributes);
  if (started) ::pthread_join(thread, nullptr);
  return started;
}

}  // namespace

void ShareArenasUnderAnAddressLimit() {
  if (AddressSpaceLimited()) ::mallopt(M_ARENA_MAX, 2);
}

bool StartPaintThreadsUnderAnAddressLimit() {
  if (!AddressSpaceLimited()) return true;
  if (!CanStartThread(kStackBytes)) return false;
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setStackSize(kStackBytes);
  pool->setExpiryTimeout(-1);
  const int wanted = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
  // Each task holds its thread until all have started, so that every task
  // needs a thread of its own. The semaphores outlive this function: a task
  // whose thread failed to start might still run later, on another thread.
  auto running = std::make_shared<QSemaphore>();
  auto release = std::make_shared<QSemaphore>();
  for (int i = 0; i < wanted; ++i)
    pool->start([running, release] {
      running->release();
      release->acquire();
    });
  const int started =
      running->tryAcquire(wanted, kStartMilliseconds) ? wanted : running->available();
  release->release(wanted);
  pool->setMaxThreadCount(std::max(started, 1));
  return started > 0;
}
