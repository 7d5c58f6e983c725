// Says, cheaply, whether a millisecond has passed since it last said so.
// The trace console asks once per line, millions of times in a long command,
// so asking must cost next to nothing: even a time stamp counter read costs
// about ten nanoseconds on some processors, more than the rest of a line.
// Instead a ticker thread raises a flag every millisecond and asking is one
// load of that flag. When nobody has asked for a whole interval the ticker
// sleeps until the next question, so an idle program is not woken a
// thousand times a second.
//
// The ticker may be late (a loaded machine runs it when it can) or missing
// (its thread could not start): every kQuestionsPerClockRead questions the
// clock is read as well, and when the ticker has missed a whole interval the
// answer comes from the clock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/thread_start.h"

// Tests that need an event handled inside a loop at its first trace line
// make every question due (for the clocks made from then on); a program
// that runs as a user starts it never does.
void SetDispatchOnEveryQuestion(bool every);
bool DispatchesOnEveryQuestion();

class TDispatchClock {
 public:
  static constexpr std::chrono::milliseconds kInterval{1};
  // A few microseconds of trace lines: the clock read costs next to nothing
  // a question.
  static constexpr unsigned kQuestionsPerClockRead = 256;

  TDispatchClock()
      : everyQuestion_(DispatchesOnEveryQuestion()),
        questionsPerClockRead_(everyQuestion_ ? 1 : kQuestionsPerClockRead),
        untilClockRead_(questionsPerClockRead_),
        answered_(std::chrono::steady_clock::now()) {
    StartThread(ticker_, [this] { Tick(); });
  }
  ~TDispatchClock() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (ticker_.joinable()) ticker_.join();
  }
  TDispatchClock(const TDispatchClock&) = delete;
  TDispatchClock& operator=(const TDispatchClock&) = delete;

  bool Due() {
    if (!due_.load(std::memory_order_relaxed) && --untilClockRead_ != 0) [[likely]]
      return false;
    return DueNow();
  }

 private:
  // The ticker said so, or it is time to read the clock: then due only when
  // the ticker has missed a whole interval, so that a late tick that comes
  // just after makes no more answers than the ticker alone would.
  bool DueNow() {
    untilClockRead_ = questionsPerClockRead_;
    if (!everyQuestion_) {
      const auto now = std::chrono::steady_clock::now();
      if (!due_.load(std::memory_order_relaxed) && now - answered_ < 2 * kInterval) return false;
      answered_ = now;
    }
    Restart();
    return true;
  }

  // A new interval starts now, so the flag drops before the caller
  // dispatches: a tick during a long dispatch is not lost.
  void Restart() {
    due_.store(false, std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    if (parked_) {
      parked_ = false;
      wake_.notify_one();
    }
  }

  void Tick() {
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now() + kInterval;
    while (!wake_.wait_until(lock, next, [this] { return stop_; })) {
      // Checked under the lock that Restart() takes after dropping the
      // flag, so a question cannot slip between this test and parking.
      if (due_.load(std::memory_order_relaxed)) {
        // Nobody asked in a whole interval: the flag stays up, so the next
        // question is answered at once and wakes the ticker.
        parked_ = true;
        wake_.wait(lock, [this] { return !parked_ || stop_; });
        next = std::chrono::steady_clock::now() + kInterval;
      } else {
        due_.store(true, std::memory_order_relaxed);
        // Deadlines a fixed interval apart keep wake-up delays from adding
        // up; after a long stall the ticker does not race to catch up.
        next += kInterval;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now + kInterval;
      }
    }
  }

  std::atomic<bool> due_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool parked_ = false;
  bool stop_ = false;
  // The asking thread's own.
  const bool everyQuestion_;
  const unsigned questionsPerClockRead_;
  unsigned untilClockRead_;
  std::chrono::steady_clock::time_point answered_;
  std::thread ticker_;  // last: starts once the members above exist
};
