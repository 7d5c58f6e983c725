// The whole market update over a generated market of 2000 companies and ten
// years (about 2500 day files, 5 million lines, 200 MB): cold (no cache
// file, every day computed) and warm (every day cached), with a trace sink
// that discards the lines and with the UI's trace console (offscreen, its
// standard output copy going to a file); and the floor: merely opening and
// reading the same files. Ends with the ratios to the floor and the peak
// memory of the update. Last, the day average alone over files held in
// memory (its time per line).
//
//   quorvel_market_bench [--market DIR] [--in-place] [benchmark options]
//
// --in-place reads every day on the update's own thread (no workers); the
// cold null-sink update is also run that way in every run, as
// BM_UpdateColdInPlace.
//
// The market is generated into DIR (default $TMPDIR/quorvel-market-2000x10)
// on the first run and reused afterwards. Results go to standard error;
// standard output is the trace console's copy (DIR/trace.out).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "market/day_average.h"
#include "market/day_prefetch.h"
#include "market/market_update.h"
#include "platform/cpu_features.h"
#include "platform/dir_services.h"
#include "platform/read_ahead.h"
#include "platform/text_file.h"
#include "platform/trace.h"
#include "platform/trace_console.h"
#include "store/data_dir.h"
#include "store/dates.h"
#include "store/day_point.h"
#include "store/globals.h"

namespace {

namespace fs = std::filesystem;

struct TMarket {
  std::string Dir;
  TGlobals Globals;
  std::string CacheFile;
};

TMarket gMarket;

class TDiscardingSink : public ITraceSink {
 public:
  void WriteLine(std::string_view) override {}
};

class TRunningWindow : public IMarketProgress {
 public:
  bool Running() const override { return true; }
  void SetStatus(const std::string&) override {}
};

int64_t RunUpdate() {
  TRunningWindow window;
  return UpdateMarket(gMarket.Globals, window).Series.Count();
}

double PeakMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double gBaselineMiB = 0;
double gPeakCoreMiB = 0;

void RemoveCache() {
  std::error_code ignored;
  fs::remove(gMarket.CacheFile, ignored);
}

// Opening each day file of the period as the update does and reading its
// bytes in 64 KiB blocks, with nothing done to them.
void BM_ReadFloor(benchmark::State& state) {
  std::vector<char> buffer(64 * 1024);
  const TGlobals& g = gMarket.Globals;
  int64_t bytes = 0;
  for (auto _ : state) {
    ChangeDir(g.DataDir);
    TDirIndex index;
    for (int32_t date = g.PeriodFrom; date <= g.PeriodTo; NextWeekday(date, g.PeriodTo)) {
      for (const std::string& name : DayFileNames(date, g.DataExt)) {
        int fd = ::open(AbsolutePath(index.Resolve(name)).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += got;
        ::close(fd);
        break;
      }
    }
    ChangeDir(g.StartDir);
  }
  state.SetBytesProcessed(bytes);
}

// The same files read through the text reader one character at a time, as
// every day-file reader takes them.
void BM_ReadCharFloor(benchmark::State& state) {
  const TGlobals& g = gMarket.Globals;
  TTextFile file;
  int64_t sum = 0;
  for (auto _ : state) {
    ChangeDir(g.DataDir);
    TDirIndex index;
    for (int32_t date = g.PeriodFrom; date <= g.PeriodTo; NextWeekday(date, g.PeriodTo)) {
      std::string name;
      int16_t result = 0;
      OpenDayFile(date, g.DataExt, file, name, result, &index);
      if (result != 0) continue;
      for (char c; (c = file.ReadChar()) != TTextFile::kEndOfText;) sum += c;
      file.Close();
    }
    ChangeDir(g.StartDir);
  }
  benchmark::DoNotOptimize(sum);
}

// A day file's bytes from memory, in 64 KiB blocks as the text reader
// lends them.
class TMemoryText final : public IDayText {
 public:
  explicit TMemoryText(std::string_view text) : text_(text) {}
  std::string_view NextBlock() override {
    std::string_view block = text_.substr(0, 64 * 1024);
    text_.remove_prefix(block.size());
    return block;
  }
  int16_t Result() const override { return 0; }

 private:
  std::string_view text_;
};

// The day average alone over the first 250 day files, held in memory: the
// scan's own cost per line, without the files' reading or the update around
// it. In place with the widest vector instructions the processor has (0)
// and with those every processor of its kind has (1); scanned ahead and its
// turns taken (2); the scan ahead alone, a worker's part (3).
void BM_AverageDayInMemory(benchmark::State& state) {
  const TGlobals& g = gMarket.Globals;
  std::vector<std::pair<int32_t, std::string>> days;
  ChangeDir(g.DataDir);
  TDirIndex index;
  for (int32_t date = g.PeriodFrom; date <= g.PeriodTo && days.size() < 250;
       NextWeekday(date, g.PeriodTo)) {
    for (const std::string& name : DayFileNames(date, g.DataExt)) {
      std::ifstream in(AbsolutePath(index.Resolve(name)), std::ios::binary);
      if (!in) continue;
      days.emplace_back(date, std::string(std::istreambuf_iterator<char>(in), {}));
      break;
    }
  }
  ChangeDir(g.StartDir);
  int64_t lines = 0;
  for (const auto& day : days) lines += std::count(day.second.begin(), day.second.end(), '\n');
  TDiscardingSink sink;
  ITraceSink* previous = SetTraceSink(&sink);
  TRunningWindow window;
  const int64_t way = state.range(0);
  SetVectorPath(way == 1 ? TVectorPath::kSse2 : TVectorPath::kWidest);
  TDayRecording recording;
  const std::atomic<bool> cancelled{false};
  for (auto _ : state) {
    for (const auto& [date, text] : days) {
      TMemoryText memory(text);
      TDayPoint point(0, 0, 0, 0);
      int16_t result = 0;
      if (way < 2) {
        AverageDay(memory, date, point, result, window);
      } else {
        RecordDay(memory, date, recording, cancelled, TDayPrefetch::kMaxTurns);
        if (way == 2) AverageRecordedDay(recording, date, point, result, window);
      }
      benchmark::DoNotOptimize(point);
    }
  }
  SetVectorPath(TVectorPath::kWidest);
  SetTraceSink(previous);
  state.counters["ns_per_line"] =
      benchmark::Counter(static_cast<double>(lines * state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Cold updates, the trace lines discarded.
void RunColdNullSink(benchmark::State& state) {
  TDiscardingSink sink;
  ITraceSink* previous = SetTraceSink(&sink);
  for (auto _ : state) {
    state.PauseTiming();
    RemoveCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunUpdate());
  }
  SetTraceSink(previous);
}

void BM_UpdateColdNullSink(benchmark::State& state) {
  RunColdNullSink(state);
  gPeakCoreMiB = PeakMiB();
  state.counters["peak_MiB"] = gPeakCoreMiB;
}

// The cold update with every day read and scanned on the update's thread.
void BM_UpdateColdInPlace(benchmark::State& state) {
  const unsigned workers = ReadAheadWorkers();
  SetReadAheadWorkers(0);
  RunColdNullSink(state);
  SetReadAheadWorkers(static_cast<int>(workers));
}

void BM_UpdateWarmNullSink(benchmark::State& state) {
  TDiscardingSink sink;
  ITraceSink* previous = SetTraceSink(&sink);
  RemoveCache();
  RunUpdate();
  for (auto _ : state) benchmark::DoNotOptimize(RunUpdate());
  SetTraceSink(previous);
  gPeakCoreMiB = PeakMiB();
}

QApplication& Application() {
  static int argc = 1;
  static char name[] = "quorvel_market_bench";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

void BM_UpdateColdConsole(benchmark::State& state) {
  Application();
  TTraceConsole console;
  // What `quorvel --trace -` does; into a terminal that would measure the terminal.
  if (::isatty(STDOUT_FILENO)) state.SkipWithError("standard output is a terminal");
  console.CopyTo(STDOUT_FILENO, "standard output");
  for (auto _ : state) {
    state.PauseTiming();
    RemoveCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunUpdate());
    console.Flush();
  }
}

void BM_UpdateWarmConsole(benchmark::State& state) {
  Application();
  TTraceConsole console;
  if (!::isatty(STDOUT_FILENO)) console.CopyTo(STDOUT_FILENO, "standard output");
  RemoveCache();
  RunUpdate();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunUpdate());
    console.Flush();
  }
}

BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadCharFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Its CPU time is the whole process's, the workers' included.
BENCHMARK(BM_UpdateColdNullSink)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5);
BENCHMARK(BM_UpdateColdInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UpdateWarmNullSink)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_UpdateColdConsole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UpdateWarmConsole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
// Last: the files it holds in memory would count in the update's peak.
BENCHMARK(BM_AverageDayInMemory)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// Prints the runs as usual and keeps their times for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations > 0)
        Millis[run.run_name.function_name] = run.real_accumulated_time * 1e3 / run.iterations;
    }
  }
  std::map<std::string, double> Millis;
};

bool PrepareMarket(const std::string& dir) {
  const std::string data = dir + "/data";
  if (!fs::exists(data + "/NAMES.TXT")) {
    fs::create_directories(dir);
    std::string command =
        std::string(QUORVEL_GENMARKET) + " --companies 2000 --years 10 --out '" + data + "' >&2";
    std::cerr << "generating the market: " << command << "\n";
    if (std::system(command.c_str()) != 0) return false;
  }
  fs::create_directories(dir + "/start");
  gMarket.Dir = dir;
  TGlobals& g = gMarket.Globals;
  g.StartDir = dir + "/start";
  g.DataDir = data;
  g.DataExt = "TXT";
  ScanDataDir(g);
  g.PeriodFrom = g.OldestDate;
  g.PeriodTo = g.NewestDate;
  gMarket.CacheFile = g.StartDir + "/" + kAveragesFileName;
  ChangeDir(g.StartDir);
  return g.NewestDate != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvel-market-2000x10";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--market" && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::string(argv[i]) == "--in-place") {
      SetReadAheadWorkers(0);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!PrepareMarket(fs::absolute(dir).string())) {
    std::cerr << "no market in " << dir << "\n";
    return 1;
  }
  // The console copies its lines to standard output when that is a file.
  const std::string traceOut = gMarket.Dir + "/trace.out";
  int traceFd = ::open(traceOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (traceFd < 0 || ::dup2(traceFd, STDOUT_FILENO) < 0) return 1;
  ::close(traceFd);
  gBaselineMiB = PeakMiB();

  benchmark::Initialize(&restCount, rest.data());
  TSummaryReporter reporter;
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& ms = reporter.Millis;
  const double floor = ms["BM_ReadFloor"];
  auto ratio = [&](const char* name) { return floor > 0 ? ms[name] / floor : 0.0; };
  std::fprintf(stderr,
               "\nmarket %s: %d..%d\n"
               "floor (open and read)     %8.1f ms\n"
               "reading by characters     %8.1f ms  %.2fx floor\n"
               "cold, null sink           %8.1f ms  %.2fx floor  (%u workers)\n"
               "cold, null sink, in place %8.1f ms  %.2fx floor\n"
               "cold, trace console       %8.1f ms  %.2fx floor\n"
               "warm, null sink           %8.1f ms\n"
               "warm, trace console       %8.1f ms\n"
               "peak memory after the null-sink runs %.1f MiB (%.1f MiB before any update)\n",
               gMarket.Globals.DataDir.c_str(), gMarket.Globals.PeriodFrom,
               gMarket.Globals.PeriodTo, floor, ms["BM_ReadCharFloor"], ratio("BM_ReadCharFloor"),
               ms["BM_UpdateColdNullSink"], ratio("BM_UpdateColdNullSink"), ReadAheadWorkers(),
               ms["BM_UpdateColdInPlace"], ratio("BM_UpdateColdInPlace"),
               ms["BM_UpdateColdConsole"], ratio("BM_UpdateColdConsole"),
               ms["BM_UpdateWarmNullSink"], ms["BM_UpdateWarmConsole"], gPeakCoreMiB, gBaselineMiB);
  return 0;
}
