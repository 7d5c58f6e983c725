// The trace console's cost per line, and how often it still dispatches
// window events while a long command writes lines. A market update writes
// millions of lines such as "19970102  ABC", so every nanosecond counts.
//
// The console copies lines to standard output only when that is a file or a
// pipe, so run it both ways; results go to standard error:
//   quorvel_trace_bench > /tmp/out.txt   (lines copied to the file)
//   quorvel_trace_bench > /dev/null      (a character device: not copied)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/trace_console.h"

namespace {

TTraceConsole* gConsole = nullptr;

// A zero-interval timer fires once per pass of the event loop, so it counts
// the console's dispatches and the longest wait a click would have.
class TDispatchProbe {
 public:
  TDispatchProbe() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = std::chrono::steady_clock::now();
      if (count_ > 0) longest_ = std::max(longest_, now - last_);
      last_ = now;
      ++count_;
    });
    timer_.start();
  }
  long Count() const { return count_; }
  double LongestMicroseconds() const {
    return std::chrono::duration<double, std::micro>(longest_).count();
  }

 private:
  QTimer timer_;
  long count_ = 0;
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::duration longest_{};
};

// Lines as the market averaging writes them: a date, two blanks, a code.
// The long kind, past the short-string buffer, stands for the names list echo.
std::vector<std::string> MakeLines(bool longLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 4096; ++i) {
    std::string code(3 + i % 4, 'A');
    for (std::size_t k = 0; k < code.size(); ++k) code[k] = char('A' + (i * 7 + int(k) * 3) % 26);
    std::string line = std::to_string(19970102 + i % 28) + "  " + code;
    if (longLines) line += "    " + code + " CONSOLIDATED MINING AND EXPLORATION LIMITED";
    lines.push_back(line);
  }
  return lines;
}

// Arguments: console window shown (1) or hidden (0); long lines (1) or short (0).
void BM_TraceLine(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  const std::vector<std::string> lines = MakeLines(state.range(1) != 0);
  if (shown) {
    gConsole->show();
  } else {
    gConsole->hide();
  }
  QCoreApplication::processEvents();
  TDispatchProbe probe;
  std::size_t next = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Trace(lines[next]);
    next = (next + 1) & (lines.size() - 1);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The command ends: its lines reach the file.
  TraceFlush();
  state.SetItemsProcessed(state.iterations());
  state.counters["dispatches_per_ms"] = double(probe.Count()) / (seconds * 1000);
  state.counters["longest_wait_us"] = probe.LongestMicroseconds();
  state.SetLabel(gConsole->CopiesLines() ? "copied to stdout" : "stdout not copied");
}

// Five million lines: a ten-year market update.
BENCHMARK(BM_TraceLine)
    ->ArgNames({"shown", "long"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Iterations(5000000)
    ->Unit(benchmark::kNanosecond);

// One refresh of a full console window: what each refresh interval costs
// while lines stream in, paint included when the window is shown.
void BM_ConsoleRefresh(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  const std::vector<std::string> lines = MakeLines(false);
  if (shown) {
    gConsole->show();
  } else {
    gConsole->hide();
  }
  for (const std::string& line : lines) Trace(line);
  QCoreApplication::processEvents();
  std::size_t next = 0;
  for (auto _ : state) {
    Trace(lines[next]);
    next = (next + 1) & (lines.size() - 1);
    TraceFlush();
    QCoreApplication::processEvents();
  }
  state.SetLabel(gConsole->CopiesLines() ? "copied to stdout" : "stdout not copied");
}

BENCHMARK(BM_ConsoleRefresh)->ArgName("shown")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QApplication application(argc, argv);
  TTraceConsole console;
  gConsole = &console;
  // What `quorvel --trace -` does, when standard output is redirected.
  if (!::isatty(STDOUT_FILENO)) console.CopyTo(STDOUT_FILENO, "standard output");
  // Standard output is the console's: the results go to standard error.
  benchmark::ConsoleReporter reporter(::isatty(STDERR_FILENO)
                                          ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
