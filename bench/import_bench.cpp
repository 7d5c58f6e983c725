// quorvel-import's own work over 619,040 rows (505 tickers x 5 years), as
// one combined file and as 505 per-ticker files, into an empty data
// directory, against counting the lines of the same files (what wc -l
// does), the floor of any reader of them. The inputs are generated once into
// the temporary directory; the day files go to QUORVEL_IMPORT_BENCH_OUT
// (default: beside them, on the same file system).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "import/csv_import.h"
#include "import_inputs.h"

namespace {

namespace fs = std::filesystem;

const fs::path& InputDir() {
  static const fs::path dir = [] {
    const fs::path path = fs::temp_directory_path() / "quorvel-import-bench";
    if (!fs::exists(path / "combined.csv") && !import_inputs::WriteInputs(path.string()))
      std::abort();
    return path;
  }();
  return dir;
}

fs::path OutDir() {
  const char* out = std::getenv("QUORVEL_IMPORT_BENCH_OUT");
  return out ? fs::path(out) / "data" : InputDir() / "data";
}

std::vector<std::string> Inputs(bool combined) {
  if (combined) return {(InputDir() / "combined.csv").string()};
  return {(InputDir() / "tickers").string()};
}

std::vector<std::string> Files(bool combined) {
  if (combined) return Inputs(true);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(InputDir() / "tickers"))
    files.push_back(entry.path().string());
  return files;
}

void BM_Import(benchmark::State& state) {
  const bool combined = state.range(0) == 1;
  TImportOptions options;
  options.Inputs = Inputs(combined);
  options.OutDir = OutDir().string();
  int64_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(options.OutDir);
    state.ResumeTiming();
    const TImportSummary summary = ImportCsv(options);
    rows = summary.Imported;
    if (summary.NewDays == 0) state.SkipWithError("no day file written");
  }
  fs::remove_all(options.OutDir);
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(combined ? "combined file" : "505 per-ticker files");
}

// Reads every byte and counts the line ends, as wc -l does.
void BM_CountLines(benchmark::State& state) {
  const std::vector<std::string> files = Files(state.range(0) == 1);
  std::vector<char> buffer(1 << 17);
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (const std::string& file : files) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      ssize_t got;
      while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
        for (ssize_t i = 0; i < got; ++i) lines += buffer[static_cast<std::size_t>(i)] == '\n';
      ::close(fd);
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetLabel(state.range(0) == 1 ? "combined file" : "505 per-ticker files");
}

}  // namespace

BENCHMARK(BM_Import)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CountLines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
