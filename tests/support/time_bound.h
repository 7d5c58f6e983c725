// A time bound for a test step that could hang (a blocking open, an endless
// read): the step runs on a thread of its own, and when it has not returned
// within the bound the test program ends at once with a failure, so that a
// hang fails the test instead of blocking the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

template <class TStep>
void WithinSeconds(int seconds, const char* what, TStep step) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread runner([&] {
    step();
    done.set_value();
  });
  if (finished.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "FAILED: %s did not return within %d s (it hangs)\n", what, seconds);
    std::fflush(stderr);
    std::_Exit(1);
  }
  runner.join();
}

// The same bound for steps that must run on the test's own thread (widgets):
// a watcher thread ends the test program when the guard still lives after
// the bound.
class THangGuard {
 public:
  THangGuard(int seconds, const char* what)
      : watcher_([this, seconds, what] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            // Both: a test may have either of them redirected.
            for (std::FILE* out : {stdout, stderr}) {
              std::fprintf(out, "FAILED: %s did not end within %d s (it hangs)\n", what, seconds);
              std::fflush(out);
            }
            std::_Exit(1);
          }
        }) {}
  ~THangGuard() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    watcher_.join();
  }
  THangGuard(const THangGuard&) = delete;
  THangGuard& operator=(const THangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watcher_;  // last: starts once the members above exist
};
