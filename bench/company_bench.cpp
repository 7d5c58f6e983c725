// The company series load over a generated market of 2000 companies and ten
// years (about 2500 day files of 80 KB), with the company's line first, in
// the middle or last in each file; against it, the time to read the bytes
// that load has to scan (open, buffered reads up to the end of the
// company's line, close). And the selection dialog's list from the newest
// day file, with the names list loaded.
//
// The market is generated once into $QUORVEL_BENCH_MARKET (default
// /tmp/quorvel-bench-market-2000x10) when it holds no NAMES.TXT yet.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "company/code_dialog.h"
#include "company/code_list.h"
#include "company/company_loader.h"
#include "company/names_list.h"
#include "platform/text_file.h"
#include "resources/code_dialog_template.h"
#include "store/data_dir.h"
#include "store/globals.h"

namespace {

namespace fs = std::filesystem;

struct TMarket {
  std::string Dir;
  std::vector<std::string> Files;  // day files, oldest first
  int32_t FirstDate = 0;
  int32_t LastDate = 0;
  std::vector<std::string> Codes;  // of the newest file, in file order
};

const TMarket& Market() {
  static const TMarket market = [] {
    TMarket m;
    const char* env = std::getenv("QUORVEL_BENCH_MARKET");
    m.Dir = env ? env : "/tmp/quorvel-bench-market-2000x10";
    if (!fs::exists(fs::path(m.Dir) / "NAMES.TXT")) {
      const std::string command = std::string(QUORVEL_GENMARKET) +
                                  " --companies 2000 --years 10 --out '" + m.Dir + "' >/dev/null";
      if (std::system(command.c_str()) != 0) return m;
    }
    for (const auto& entry : fs::directory_iterator(m.Dir)) {
      const std::string name = entry.path().filename().string();
      if (DayFileDate(entry.path().stem().string()) != 0) m.Files.push_back(name);
    }
    std::sort(m.Files.begin(), m.Files.end());
    if (m.Files.empty()) return m;
    m.FirstDate = DayFileDate(fs::path(m.Files.front()).stem().string());
    m.LastDate = DayFileDate(fs::path(m.Files.back()).stem().string());
    std::ifstream newest(fs::path(m.Dir) / m.Files.back());
    for (std::string line; std::getline(newest, line);)
      m.Codes.push_back(line.substr(0, line.find(',')));
    return m;
  }();
  return market;
}

// The company whose line is first, in the middle or last of the newest file.
std::string CodeAt(int position) {
  const std::vector<std::string>& codes = Market().Codes;
  if (codes.empty()) return std::string();
  return codes[static_cast<std::size_t>(position) * (codes.size() - 1) / 2];
}

// Bytes of each day file up to the end of the company's line (all of the
// file when it lacks the company).
std::vector<std::size_t> ScanLengths(const std::string& code) {
  std::vector<std::size_t> lengths;
  const std::string key = "\n" + code + ",";
  for (const std::string& file : Market().Files) {
    std::ifstream in(fs::path(Market().Dir) / file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = text.rfind(code + ",", 0) == 0 ? 0 : text.find(key);
    if (at == std::string::npos) {
      lengths.push_back(text.size());
      continue;
    }
    std::size_t end = text.find('\n', at + 1);
    lengths.push_back(end == std::string::npos ? text.size() : end + 1);
  }
  return lengths;
}

class TNoProgress : public ILoadProgress {
 public:
  void Show(TLoadField, const std::string&) override {}
  bool Loading() const override { return true; }
};

void SetScanned(benchmark::State& state, const std::vector<std::size_t>& lengths) {
  uint64_t bytes = 0;
  for (std::size_t length : lengths) bytes += length;
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["files"] = static_cast<double>(lengths.size());
}

void BM_LoadCompany(benchmark::State& state) {
  const TMarket& market = Market();
  if (market.Files.empty()) return state.SkipWithError("no market");
  TGlobals g;
  g.DataDir = market.Dir;
  g.DataExt = "TXT";
  g.PeriodFrom = market.FirstDate;
  g.PeriodTo = market.LastDate;
  const std::string code = CodeAt(static_cast<int>(state.range(0)));
  TNoProgress progress;
  int points = 0;
  for (auto _ : state) points = LoadCompanySeries(g, code, progress).Series.Count();
  state.counters["points"] = points;
  SetScanned(state, ScanLengths(code));
}
BENCHMARK(BM_LoadCompany)->ArgName("line")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor: open each file, read it in 64 KiB blocks up to the end of the
// company's line, close.
void BM_ReadScannedBytes(benchmark::State& state) {
  const TMarket& market = Market();
  if (market.Files.empty()) return state.SkipWithError("no market");
  const std::vector<std::size_t> lengths = ScanLengths(CodeAt(static_cast<int>(state.range(0))));
  std::vector<std::string> paths;
  for (const std::string& file : market.Files) paths.push_back(market.Dir + "/" + file);
  std::vector<char> buffer(64 * 1024);
  for (auto _ : state) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC);
      std::size_t done = 0;
      while (done < lengths[i]) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
      }
      benchmark::DoNotOptimize(buffer.data());
      ::close(fd);
    }
  }
  SetScanned(state, lengths);
}
BENCHMARK(BM_ReadScannedBytes)
    ->ArgName("line")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// The same bytes handed out one by one by the shared text reader.
void BM_ReadScannedBytesByCharacter(benchmark::State& state) {
  const TMarket& market = Market();
  if (market.Files.empty()) return state.SkipWithError("no market");
  const std::vector<std::size_t> lengths = ScanLengths(CodeAt(static_cast<int>(state.range(0))));
  TTextFile file;
  for (auto _ : state) {
    for (std::size_t i = 0; i < market.Files.size(); ++i) {
      file.Open(market.Dir + "/" + market.Files[i]);
      char sum = 0;
      for (std::size_t n = 0; n < lengths[i]; ++n) sum = static_cast<char>(sum + file.ReadChar());
      benchmark::DoNotOptimize(sum);
      file.Close();
    }
  }
  SetScanned(state, lengths);
}
BENCHMARK(BM_ReadScannedBytesByCharacter)
    ->ArgName("line")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

TGlobals ListGlobals() {
  TGlobals g;
  g.DataDir = Market().Dir;
  g.DataExt = "TXT";
  g.NamesFile = "NAMES.TXT";
  g.PeriodFrom = Market().FirstDate;
  g.PeriodTo = g.NewestDate = Market().LastDate;
  g.OldestDate = Market().FirstDate;
  return g;
}

// The entries of the newest file, each with its name from the names list.
void BM_BuildCodeList(benchmark::State& state) {
  if (Market().Files.empty()) return state.SkipWithError("no market");
  TGlobals g = ListGlobals();
  const TCollection<TCodeItem> names = LoadNamesList(g);
  std::size_t entries = 0;
  for (auto _ : state) entries = BuildCodeList(g, names).Entries.size();
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["names"] = names.Count();
}
BENCHMARK(BM_BuildCodeList)->Unit(benchmark::kMillisecond);

// The dialog built, its sorted list filled, shown and painted once.
void BM_OpenCodeDialog(benchmark::State& state) {
  if (Market().Files.empty()) return state.SkipWithError("no market");
  TGlobals g = ListGlobals();
  const TCollection<TCodeItem> names = LoadNamesList(g);
  int rows = 0;
  for (auto _ : state) {
    TCodeDialog dialog(nullptr, g, names);
    dialog.show();
    QApplication::processEvents();
    rows = dialog.ListBox(kCodeDialogList)->count();
    dialog.hide();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenCodeDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
