// Finding the last company of a 2000-line day file: the cost of the linear
// scan every day of a company series pays. Reported per byte scanned.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text_file.h"
#include "store/record_reader.h"

namespace {
constexpr int kLines = 2000;

std::string DayFileText() {
  std::string text;
  char line[96];
  for (int i = 0; i < kLines; ++i) {
    const bool last = i == kLines - 1;
    std::snprintf(line, sizeof line, "%s%04d,19970102,%d.%03d,%d.%03d,%d.%03d,%d.%03d,%d\r\n",
                  last ? "LST" : "C", i, 1 + i % 40, i % 1000, 1 + i % 40, (i * 7) % 1000,
                  1 + i % 40, (i * 3) % 1000, 1 + i % 40, (i * 11) % 1000, 1000 + i * 37);
    text += line;
  }
  return text;
}

const std::string kLastCode = "LST1999";

void Scan(benchmark::State& state, TTextFile& file, uint64_t& scanned) {
  TRecordReader reader(file);
  if (!FindCompanyRecord(reader, kLastCode)) state.SkipWithError("company not found");
  TCompanyRecord record;
  ParseCompanyRecord(reader, 19970102, record);
  benchmark::DoNotOptimize(record);
  scanned += file.Position();
}

void Report(benchmark::State& state, uint64_t scanned) {
  state.SetBytesProcessed(static_cast<int64_t>(scanned));
  // Seconds per byte, shown with its prefix (n = ns per byte).
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(scanned), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Open, buffered reads, close: what the company loader does for each day.
void BM_FindLastCompanyInFile(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("quorvel-bench-" + std::to_string(::getpid()) + "-19970102.txt");
  std::ofstream(path, std::ios::binary) << DayFileText();
  uint64_t scanned = 0;
  TTextFile file;
  for (auto _ : state) {
    if (file.Open(path.string()) != 0) state.SkipWithError("cannot open the day file");
    Scan(state, file, scanned);
    file.Close();
  }
  Report(state, scanned);
  std::filesystem::remove(path);
}
BENCHMARK(BM_FindLastCompanyInFile);
}  // namespace

BENCHMARK_MAIN();
