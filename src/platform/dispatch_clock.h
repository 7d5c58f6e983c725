// Says, cheaply, whether a millisecond has passed since it last said so.
// The trace console asks once per line, millions of times in a long command,
// so a clock read must cost a few nanoseconds: on x86-64 it counts time
// stamp counter ticks, calibrated against the steady clock; elsewhere it
// reads the steady clock.
#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

class TDispatchClock {
 public:
  TDispatchClock() { Calibrate(); }

  bool Due() {
#if defined(__x86_64__)
    const uint64_t now = __rdtsc();
    if (now - last_ < ticksPerInterval_) return false;
    last_ = now;
    return true;
#else
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTime_ < std::chrono::milliseconds(1)) return false;
    lastTime_ = now;
    return true;
#endif
  }

 private:
  void Calibrate() {
#if defined(__x86_64__)
    // Two hundred microseconds of counting give the tick rate to well
    // within a per cent.
    const auto start = std::chrono::steady_clock::now();
    const uint64_t startTicks = __rdtsc();
    auto now = start;
    while (now - start < std::chrono::microseconds(200)) now = std::chrono::steady_clock::now();
    const uint64_t ticks = __rdtsc() - startTicks;
    const double micros = std::chrono::duration<double, std::micro>(now - start).count();
    ticksPerInterval_ = static_cast<uint64_t>(ticks / micros * 1000.0);
    if (ticksPerInterval_ == 0) ticksPerInterval_ = 1;
    last_ = __rdtsc();
#endif
  }

#if defined(__x86_64__)
  uint64_t ticksPerInterval_ = 1;
  uint64_t last_ = 0;
#else
  std::chrono::steady_clock::time_point lastTime_;
#endif
};
