// The user's whole cold path, end to end, offscreen: Chart > New, OK in the
// company dialog, the company load with its progress dialog, the market
// update with its window and the trace console, until the charts are
// painted; with the trace copied to a file and without. Against it, in the
// same run, a bare pass that computes the same day figures (and finds the
// company's line) with plain C++ on 1 and 8 threads.
//
//   quorvel_user_path_bench [--runs N] [--markets 2000x10,5000x20] [--keep DIR]
//
// The markets are generated into a temporary directory of the benchmark's
// own (removed at the end) or into DIR with --keep, where they are reused.
// The page cache is warmed before the timed runs. Every run of the program
// is a fresh process started in a fresh working directory without
// Averages.QV, so every day is computed. Each figure is the median of the
// runs; the program's peak memory is its maximum resident set.
//
// Where the time goes is read off the program's own windows as they come
// and go: the load dialog is shown (the company dialog is gone), the load
// dialog is destroyed (the load is over), the market window is shown (the
// cache is read), the market window is destroyed (every day is done), the
// command returns (the cache is written, the index chained, the trace
// flushed), the charts are painted.
//
// The trace copy and Averages.QV of each market are given with their MD5,
// so that a change can be shown to leave both as they were.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/chart_app.h"
#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "company/load_dialog.h"
#include "market/market_window.h"
#include "platform/dialog.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// ---- The child: the program itself, driven as a user drives it.

// The moments of the path, in order.
enum TMoment {
  kOk,
  kLoadShown,
  kLoadGone,
  kMarketShown,
  kMarketGone,
  kCommandDone,
  kPainted,
  kMoments
};
const char* const kMomentNames[kMoments] = {
    "ok", "load shown", "load gone", "market shown", "market gone", "command done", "painted"};

double CpuSeconds(clockid_t clock) {
  timespec time{};
  ::clock_gettime(clock, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

class TWatcher : public QObject {
 public:
  TClock::time_point At[kMoments];
  // The user-interface thread's processor time, and the whole process's.
  double ThreadCpu[kMoments] = {};
  double ProcessCpu[kMoments] = {};
  bool Seen[kMoments] = {};
  bool Painted = false;
  QObject* Client = nullptr;

  void Mark(TMoment moment) {
    if (Seen[moment]) return;
    At[moment] = TClock::now();
    ThreadCpu[moment] = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    ProcessCpu[moment] = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    Seen[moment] = true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<TLoadDialog*>(watched)) {
        Mark(kLoadShown);
        connect(dialog, &QObject::destroyed, this, [this] { Mark(kLoadGone); });
      } else if (auto* frame = qobject_cast<TMarketFrame*>(watched)) {
        Mark(kMarketShown);
        connect(frame, &QObject::destroyed, this, [this] { Mark(kMarketGone); });
      }
    } else if (event->type() == QEvent::Paint && watched == Client && Seen[kCommandDone]) {
      Painted = true;
    }
    return false;
  }
};

TChartWindow* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TChartWindow*>(widget)) return window;
  return nullptr;
}

// copy: the program is asked for the trace copy, into trace.out.
int RunChild(const std::string& code, const std::string& timesFile, bool copy) {
  TWatcher watcher;
  bool done = false;
  static char name[] = "quorvel";
  static char option[] = "--trace";
  static char file[] = "trace.out";
  static char* argv[] = {name, option, file, nullptr};
  RunQuorvel(copy ? 3 : 1, argv, [&] {
    qApp->installEventFilter(&watcher);
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      TChartWindow* window = MainWindow();
      if (!window || !window->isVisible()) return;
      poll->stop();
      watcher.Client = window->Chart()->Area();
      // The company dialog is up: the user types the code and presses OK.
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->SetItemText(304, code);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
          if (button->text() != "OK") continue;
          watcher.Mark(kOk);
          button->click();
        }
      });
      // Chart > New as the menu gives it, with the trace flush that ends
      // every command.
      window->CommandAction(TChartWindow::kCmNew)->trigger();
      watcher.Mark(kCommandDone);
      while (!watcher.Painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      watcher.Mark(kPainted);
      done = window->Company.Shown && window->MarketShown;
      window->close();
    });
    poll->start(10);
  });
  std::ofstream out(timesFile);
  for (int m = 0; m < kMoments; ++m) {
    out << (watcher.Seen[m] ? Seconds(watcher.At[kOk], watcher.At[m]) : -1.0) << " "
        << watcher.ThreadCpu[m] - watcher.ThreadCpu[kOk] << " "
        << watcher.ProcessCpu[m] - watcher.ProcessCpu[kOk] << "\n";
  }
  return done ? 0 : 1;
}

// ---- The bare pass.

struct TBareDay {
  int32_t Counted = 0;
  double Change = 0;
  double Volume = 0;
};

// The parsing below runs over a text that ends with a line feed, so that
// its loops need no test for the end: each stops at a comma, a line feed
// or a character that is no digit.

// A price field in thousandths, cut after the third decimal.
inline int64_t Price(const char*& p) {
  int64_t whole = 0;
  while (static_cast<unsigned>(*p - '0') < 10) whole = whole * 10 + (*p++ - '0');
  int64_t part = 0;
  int digits = 0;
  if (*p == '.') {
    ++p;
    for (; static_cast<unsigned>(*p - '0') < 10; ++p)
      if (digits < 3) part = part * 10 + (*p - '0'), ++digits;
  }
  static constexpr int64_t kScale[4] = {1000, 100, 10, 1};
  return whole * 1000 + part * kScale[digits];
}

// Past the next comma of the line (or onto its line feed).
inline const char* SkipField(const char* p) {
  while (*p != ',' && *p != '\n') ++p;
  return p + (*p == ',');
}

// One day file: every line's change and volume, the filters, the sums; and
// the company's line.
TBareDay BareDay(const std::string& path, const std::string& code, std::vector<char>& buffer,
                 int64_t& companyClose) {
  TBareDay day;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return day;
  std::size_t size = 0;
  for (;;) {
    if (buffer.size() - size < 65536) buffer.resize(buffer.size() * 2);
    const ssize_t got = ::read(fd, buffer.data() + size, buffer.size() - size - 1);
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  buffer[size] = '\n';
  const char* p = buffer.data();
  const char* end = p + size;
  double changes = 0, volumes = 0;
  int32_t counted = 0;
  while (p < end) {
    const char* line = p;
    p = SkipField(p);  // code
    if (companyClose < 0 && static_cast<std::size_t>(p - line - 1) == code.size() &&
        std::memcmp(line, code.data(), code.size()) == 0)
      companyClose = 0;
    p = SkipField(p);  // date
    const int64_t open = Price(p);
    p = SkipField(SkipField(SkipField(p)));  // high, low
    const int64_t close = Price(p);
    p = SkipField(p);
    int64_t volume = 0;
    while (static_cast<unsigned>(*p - '0') < 10) volume = volume * 10 + (*p++ - '0');
    while (*p != '\n') ++p;
    ++p;
    if (companyClose == 0) companyClose = close;
    if (open == 0 || close == 0 || volume == 0) continue;
    const double change = static_cast<double>(close) * (100.0 / static_cast<double>(open)) - 100;
    const bool counts = change <= 100 && change >= -100 && volume < 100000000;
    changes += counts ? change : 0;
    volumes += counts ? static_cast<double>(volume) : 0;
    counted += counts;
  }
  day.Counted = counted;
  if (counted > 300) {
    day.Change = changes / counted;
    day.Volume = volumes / counted;
  }
  return day;
}

struct TBareResult {
  double Seconds = 0;
  int Days = 0;         // with figures
  double Index = 0;     // the chained index at the end
  int CompanyDays = 0;  // days that hold the company
};

TBareResult BarePass(const std::vector<std::string>& paths, const std::string& code,
                     unsigned threads) {
  std::vector<TBareDay> days(paths.size());
  std::vector<int64_t> closes(paths.size(), -1);
  std::atomic<std::size_t> next{0};
  const auto start = TClock::now();
  auto work = [&] {
    std::vector<char> buffer(256 * 1024);
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < paths.size();)
      days[i] = BareDay(paths[i], code, buffer, closes[i]);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  TBareResult result;
  result.Index = 2000;
  for (std::size_t i = 0; i < days.size(); ++i) {
    result.Index = result.Index / 100 * (days[i].Change + 100);
    result.Days += days[i].Counted > 300;
    result.CompanyDays += closes[i] >= 0;
  }
  result.Seconds = Seconds(start, TClock::now());
  return result;
}

// ---- The parent: markets, runs, figures.

struct TMarket {
  std::string Name;  // 2000x10
  int Companies = 0;
  int Years = 0;
  std::string Dir;
  std::vector<std::string> Paths;  // day files, oldest first
  std::string Code;                // a company in the middle of the newest file
  uint64_t Bytes = 0;
};

std::string Self() {
  return fs::read_symlink("/proc/self/exe").string();
}

bool Generate(TMarket& market) {
  const std::string genmarket = (fs::path(Self()).parent_path() / "quorvel_genmarket").string();
  if (!fs::exists(fs::path(market.Dir) / "NAMES.TXT")) {
    const std::string command = "'" + genmarket + "' --companies " +
                                std::to_string(market.Companies) + " --years " +
                                std::to_string(market.Years) + " --out '" + market.Dir + "'";
    std::fprintf(stderr, "generating %s: ", market.Name.c_str());
    if (std::system(command.c_str()) != 0) return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(market.Dir)) {
    if (entry.path().extension() != ".TXT" || entry.path().filename() == "NAMES.TXT") continue;
    market.Paths.push_back(entry.path().string());
    market.Bytes += entry.file_size();
  }
  std::sort(market.Paths.begin(), market.Paths.end());
  if (market.Paths.empty()) return false;
  std::ifstream newest(market.Paths.back());
  std::vector<std::string> codes;
  for (std::string line; std::getline(newest, line);)
    codes.push_back(line.substr(0, line.find(',')));
  market.Code = codes[codes.size() / 2];
  return true;
}

struct TRun {
  double Moments[kMoments] = {};
  double ThreadCpu[kMoments] = {};
  double ProcessCpu[kMoments] = {};
  double PeakMiB = 0;
  bool Ok = false;
};

std::string Md5(const std::string& path) {
  const std::string command = "md5sum '" + path + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "?";
  char digest[64] = {};
  const bool read = std::fscanf(pipe, "%32s", digest) == 1;
  ::pclose(pipe);
  return read ? digest : "?";
}

// One run of the program in a fresh working directory; with copy, the trace
// copy is asked for with --trace trace.out, and standard output goes to
// stdout.out (a program that copies the trace to a redirected standard
// output makes the copy there). Without, standard output is /dev/null,
// which no program takes for a file to copy to.
TRun RunProgram(const TMarket& market, const std::string& dir, bool copy) {
  TRun run;
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream settings(dir + "/qv.dat", std::ios::binary);
    settings << "0\r\n0\r\n0\r\n0\r\nTXT\r\n" << market.Dir << "\r\n\r\nEnd\r\n";
  }
  const std::string times = dir + "/times.txt";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(90);
    const char* out = copy ? "stdout.out" : "/dev/null";
    if (!std::freopen(out, "w", stdout)) ::_exit(91);
    // Qt's notes about the offscreen platform.
    if (!std::freopen("stderr.txt", "w", stderr)) ::_exit(91);
    const std::string self = Self();
    ::execl(self.c_str(), self.c_str(), copy ? "--child-copy" : "--child", market.Code.c_str(),
            times.c_str(), nullptr);
    ::_exit(92);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  run.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::ifstream in(times);
  for (int m = 0; m < kMoments; ++m) in >> run.Moments[m] >> run.ThreadCpu[m] >> run.ProcessCpu[m];
  run.Ok = in && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

std::string Fixed(double value, int decimals = 3) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

int RunParent(int argc, char** argv) {
  int runs = 5;
  std::string keep;
  std::string marketList = "2000x10,5000x20";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--keep") keep = argv[i + 1];
    if (option == "--markets") marketList = argv[i + 1];
  }
  std::string root = keep;
  if (root.empty()) {
    char pattern[] = "/tmp/quorvel-user-path-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    root = pattern;
  }
  fs::create_directories(root);

  std::vector<TMarket> markets;
  std::stringstream list(marketList);
  for (std::string item; std::getline(list, item, ',');) {
    TMarket market;
    market.Name = item;
    std::sscanf(item.c_str(), "%dx%d", &market.Companies, &market.Years);
    market.Dir = root + "/market-" + item;
    if (!Generate(market)) return 1;
    markets.push_back(market);
  }

  for (const TMarket& market : markets) {
    BarePass(market.Paths, market.Code, 8);  // the page cache, warm
    std::vector<double> bare1, bare8;
    std::vector<TRun> plain, copied;
    TBareResult bare;
    for (int r = 0; r < runs; ++r) {
      bare = BarePass(market.Paths, market.Code, 1);
      bare1.push_back(bare.Seconds);
      bare8.push_back(BarePass(market.Paths, market.Code, 8).Seconds);
      plain.push_back(RunProgram(market, root + "/run-plain", false));
      copied.push_back(RunProgram(market, root + "/run-copy", true));
    }
    const double bare8s = Median(bare8);
    std::printf(
        "\n%s: %zu day files, %.0f MB, company %s (%d days), %d days with figures, "
        "index %.2f\n",
        market.Name.c_str(), market.Paths.size(), static_cast<double>(market.Bytes) / 1e6,
        market.Code.c_str(), bare.CompanyDays, bare.Days, bare.Index);
    std::printf("  bare pass, 1 thread   %s s\n", Fixed(Median(bare1)).c_str());
    std::printf("  bare pass, 8 threads  %s s\n", Fixed(bare8s).c_str());
    for (int copy = 0; copy < 2; ++copy) {
      const std::vector<TRun>& set = copy ? copied : plain;
      bool ok = true;
      std::vector<double> total, peak;
      for (const TRun& run : set) {
        ok = ok && run.Ok;
        total.push_back(run.Moments[kPainted]);
        peak.push_back(run.PeakMiB);
      }
      std::printf("  Quorvel, trace copy %-3s %s s = %sx the 8-thread pass, peak %s MiB%s\n",
                  copy ? "on" : "off", Fixed(Median(total)).c_str(),
                  Fixed(Median(total) / bare8s, 2).c_str(),
                  Fixed(*std::max_element(peak.begin(), peak.end()), 1).c_str(),
                  ok ? "" : "  (A RUN FAILED)");
      // Each phase from the moment before it, medians over the runs: the
      // time, the user-interface thread's processor time, the process's.
      auto phases = [&set](const char* what, double(TRun::*times)[kMoments]) {
        std::printf("    %-15s", what);
        for (int m = 1; m < kMoments; ++m) {
          std::vector<double> phase;
          for (const TRun& run : set) phase.push_back((run.*times)[m] - (run.*times)[m - 1]);
          std::printf("%s%s %s", m > 1 ? ", " : "", kMomentNames[m], Fixed(Median(phase)).c_str());
        }
        std::printf("\n");
      };
      phases("time", &TRun::Moments);
      phases("UI thread cpu", &TRun::ThreadCpu);
      phases("process cpu", &TRun::ProcessCpu);
    }
    std::string trace = root + "/run-copy/trace.out";
    if (!fs::exists(trace)) trace = root + "/run-copy/stdout.out";
    std::printf("  trace copy %s bytes md5 %s; Averages.QV md5 %s\n",
                std::to_string(fs::file_size(trace)).c_str(), Md5(trace).c_str(),
                Md5(root + "/run-copy/Averages.QV").c_str());
    std::fflush(stdout);
  }
  if (keep.empty()) fs::remove_all(root);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode == "--child" || mode == "--child-copy") {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_SCALE_FACTOR", "1", 1);
    return RunChild(argv[2], argv[3], mode == "--child-copy");
  }
  return RunParent(argc, argv);
}
