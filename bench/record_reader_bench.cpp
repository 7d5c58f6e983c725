// Finding the last company of a 2000-line day file: the cost of the linear
// scan every day of a company series pays, against the cost of reading the
// file. Reported per byte scanned.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "company/record_reader.h"
#include "platform/cpu_features.h"
#include "platform/text_file.h"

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

// The day file, written once for all benchmarks.
const std::string& DayFilePath() {
  static const std::string path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("quorvel-bench-" + std::to_string(::getpid()) + "-19970102.txt");
    std::ofstream(file, std::ios::binary) << DayFileText();
    return file.string();
  }();
  return path;
}

void Report(benchmark::State& state, uint64_t scanned) {
  state.SetBytesProcessed(static_cast<int64_t>(scanned));
  // Seconds per byte, shown with its prefix (n = ns per byte).
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(scanned), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Open, buffered reads, close: what the company loader does for each day.
// The scan: 0 whole lines with the widest vector instructions there are,
// 1 whole lines with SSE2 vectors, 2 character by character.
void BM_FindLastCompanyInFile(benchmark::State& state) {
  const auto scan = state.range(0);
  SetVectorPath(scan == 1 ? TVectorPath::kSse2 : TVectorPath::kWidest);
  const auto find = scan == 2 ? FindCompanyRecordByCharacter : FindCompanyRecord;
  uint64_t scanned = 0;
  TTextFile file;
  for (auto _ : state) {
    if (file.Open(DayFilePath()) != 0) state.SkipWithError("cannot open the day file");
    TRecordReader reader(file);
    if (!find(reader, kLastCode)) state.SkipWithError("company not found");
    TCompanyRecord record;
    ParseCompanyRecord(reader, 19970102, record);
    benchmark::DoNotOptimize(record);
    scanned += file.Position();
    file.Close();
  }
  SetVectorPath(TVectorPath::kWidest);
  Report(state, scanned);
}
BENCHMARK(BM_FindLastCompanyInFile)->ArgName("scan")->Arg(0)->Arg(1)->Arg(2);

// The floor: the same file opened, read in 64 KiB blocks and closed.
void BM_ReadFile(benchmark::State& state) {
  uint64_t scanned = 0;
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    const int fd = ::open(DayFilePath().c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
      scanned += static_cast<uint64_t>(got);
    }
    benchmark::DoNotOptimize(buffer.data());
    ::close(fd);
  }
  Report(state, scanned);
}
BENCHMARK(BM_ReadFile);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(DayFilePath());
  return 0;
}
