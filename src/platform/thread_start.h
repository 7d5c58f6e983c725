// Starting a thread can fail: a limit on processes or on the address space
// (ulimit -u, ulimit -v) makes std::thread throw std::system_error. Each of
// our threads is a helper the work can do without (read-ahead, the
// dispatch ticker, the trace copy's writer), so a failed start is a result
// the caller falls back on, never the end of the program.
#pragma once

#include <system_error>
#include <thread>
#include <utility>

// Whether thread starts are made to fail, for tests of the fallbacks.
bool ThreadStartsFail();
void SetThreadStartsFail(bool fail);

// Starts function on thread (which must not be running); false when the
// thread could not start.
template <class TFunction>
bool StartThread(std::thread& thread, TFunction&& function) {
  if (ThreadStartsFail()) return false;
  try {
    thread = std::thread(std::forward<TFunction>(function));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}
