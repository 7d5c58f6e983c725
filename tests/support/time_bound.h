// A time bound for a test step that could hang (a blocking open, an endless
// read): the step runs on a thread of its own, and when it has not returned
// within the bound the test program ends at once with a failure, so that a
// hang fails the test instead of blocking the run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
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
