// The start to a reopened chart: the real program started in a working
// directory whose session names a company of a 2000-company, 10-year market
// and whose Averages.QV holds every market figure, timed from the moment
// the process is started until the reopened charts are painted; against it,
// in the same run, the start of a bare Qt window (a QMainWindow with a menu
// bar, shown maximised, until its first paint).
//
//   quorvel_restore_bench [--runs N] [--market DIR]
//
// Both are this program started anew (fork and exec), offscreen, one after
// the other in turn, so that the loader, Qt's start and the machine's load
// weigh on both alike. The market is generated into a temporary directory
// (removed at the end) or into DIR, where it is reused. Each figure is the
// median of the runs, with the fastest and the slowest.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/chart_app.h"
#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "company/load_dialog.h"
#include "market/market_window.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now().time_since_epoch())
      .count();
}

// ---- The children: each writes the moments it saw to fd and ends once
// painted.

// Where the time goes, in order; a child of the bare kind sees only the
// first and the last.
enum TMoment {
  kQtUp,
  kShown,
  kLoadShown,
  kLoadGone,
  kMarketShown,
  kMarketGone,
  kPainted,
  kMoments
};
const char* const kMomentNames[kMoments] = {
    "Qt up", "window shown", "load shown", "load gone", "market shown", "market gone", "painted"};
int64_t gAt[kMoments] = {};

void Mark(TMoment moment) {
  if (gAt[moment] == 0) gAt[moment] = Now();
}

void Report(int fd) {
  Mark(kPainted);
  (void)::write(fd, gAt, sizeof gAt);
  std::fflush(nullptr);
  ::_exit(0);
}

// Reports once watched has been painted while ready() holds.
class TPaintWatcher : public QObject {
 public:
  TPaintWatcher(int fd, std::function<QObject*()> watched, std::function<bool()> ready)
      : fd_(fd), watched_(std::move(watched)), ready_(std::move(ready)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (qobject_cast<TChartWindow*>(object)) Mark(kShown);
      if (auto* dialog = qobject_cast<TLoadDialog*>(object)) {
        Mark(kLoadShown);
        connect(dialog, &QObject::destroyed, [] { Mark(kLoadGone); });
      }
      if (auto* frame = qobject_cast<TMarketFrame*>(object)) {
        Mark(kMarketShown);
        connect(frame, &QObject::destroyed, [] { Mark(kMarketGone); });
      }
    }
    if (event->type() == QEvent::Paint && object == watched_() && ready_())
      // After the paint itself: the next turn of the event loop.
      QTimer::singleShot(0, [this] { Report(fd_); });
    return false;
  }

 private:
  int fd_;
  std::function<QObject*()> watched_;
  std::function<bool()> ready_;
};

int BareChild(int fd, char* program) {
  int argc = 1;
  char* argv[] = {program, nullptr};
  QApplication application(argc, argv);
  Mark(kQtUp);
  QMainWindow window;
  window.setWindowTitle("Quorvel 1.0");
  window.menuBar()->addMenu("&Chart")->addAction("&New");
  auto* central = new QWidget(&window);
  window.setCentralWidget(central);
  TPaintWatcher watcher(
      fd, [central] { return central; }, [] { return true; });
  application.installEventFilter(&watcher);
  window.showMaximized();
  return QApplication::exec();
}

TChartWindow* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TChartWindow*>(widget)) return window;
  return nullptr;
}

int RestoreChild(int fd, char* program) {
  char* argv[] = {program, nullptr};
  TPaintWatcher* watcher = nullptr;
  const int code = RunQuorvel(1, argv, [&] {
    Mark(kQtUp);
    watcher = new TPaintWatcher(
        fd,
        []() -> QObject* {
          TChartWindow* window = MainWindow();
          return window ? window->Chart()->Area() : nullptr;
        },
        [] {
          TChartWindow* w = MainWindow();
          return w && w->Company.Shown && w->MarketShown && w->Session && !w->Session->Restoring();
        });
    qApp->installEventFilter(watcher);
  });
  return code == 0 ? 1 : code;  // reaching the end means no reopened chart was painted
}

// Prepares the working directory: charts code once (the cache is computed
// and written) and closes, which writes the session.
int PrepareChild(const std::string& code, char* program) {
  char* argv[] = {program, nullptr};
  bool charted = false;
  RunQuorvel(1, argv, [&] {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      TChartWindow* window = MainWindow();
      if (!window || !window->isVisible()) return;
      poll->stop();
      window->ChartCompany(code);
      charted = window->Company.Shown && window->MarketShown;
      window->close();
    });
    poll->start(10);
  });
  return charted ? 0 : 1;
}

// ---- The parent.

std::string Self() {
  return fs::read_symlink("/proc/self/exe").string();
}

// Starts this program as a child of the given kind inside dir; the
// milliseconds from the start to each moment it saw (0 for one not seen),
// or an empty list when it failed.
std::vector<double> TimedStart(const std::string& kind, const std::string& dir) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  std::fflush(nullptr);
  const int64_t start = Now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(90);
    const std::string self = Self();
    const std::string fd = std::to_string(pipeFds[1]);
    ::execl(self.c_str(), self.c_str(), "--child", kind.c_str(), fd.c_str(), nullptr);
    ::_exit(91);
  }
  ::close(pipeFds[1]);
  int64_t at[kMoments] = {};
  const bool got = ::read(pipeFds[0], at, sizeof at) == sizeof at;
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<double> ms(kMoments);
  for (int m = 0; m < kMoments; ++m) ms[m] = at[m] ? static_cast<double>(at[m] - start) * 1e-6 : 0;
  return ms;
}

struct TFigures {
  double Median, Min, Max;
};

TFigures Figures(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    const int fd = std::atoi(argv[3]);
    if (std::strcmp(argv[2], "bare") == 0) return BareChild(fd, argv[0]);
    if (std::strcmp(argv[2], "restore") == 0) return RestoreChild(fd, argv[0]);
    return 2;
  }
  if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) {
    if (::chdir(argv[3]) != 0) return 2;
    return PrepareChild(argv[2], argv[0]);
  }
  int runs = 15;
  std::string marketDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--market") == 0) marketDir = argv[i + 1];
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("QT_SCALE_FACTOR", "1", 1);
  const fs::path temp =
      fs::temp_directory_path() / ("quorvel-restore-" + std::to_string(::getpid()));
  fs::create_directories(temp / "work");
  if (marketDir.empty()) marketDir = (temp / "market").string();
  marketDir = fs::absolute(marketDir).string();
  if (!fs::exists(fs::path(marketDir) / "NAMES.TXT")) {
    const std::string genmarket = (fs::path(Self()).parent_path() / "quorvel_genmarket").string();
    const std::string command =
        "'" + genmarket + "' --companies 2000 --years 10 --out '" + marketDir + "' >&2";
    if (std::system(command.c_str()) != 0) return 1;
  }
  // A company in the middle of the newest day file.
  std::vector<fs::path> days;
  for (const fs::directory_entry& entry : fs::directory_iterator(marketDir))
    if (entry.path().extension() == ".TXT" && entry.path().filename() != "NAMES.TXT")
      days.push_back(entry.path());
  std::sort(days.begin(), days.end());
  std::vector<std::string> codes;
  std::ifstream newest(days.back());
  for (std::string line; std::getline(newest, line);)
    codes.push_back(line.substr(0, line.find(',')));
  const std::string code = codes[codes.size() / 2];

  const std::string work = (temp / "work").string();
  std::ofstream(work + "/qv.dat", std::ios::binary) << "0\r\n0\r\n0\r\n0\r\nTXT\r\n"
                                                    << marketDir << "\r\nNAMES.TXT\r\nEnd\r\n";
  std::fprintf(stderr, "preparing (the cache of %zu days, %s charted once)\n", days.size(),
               code.c_str());
  const std::string prepare = "'" + Self() + "' --prepare " + code + " '" + work + "'";
  if (std::system(prepare.c_str()) != 0) return 1;

  std::vector<double> bare[kMoments], restore[kMoments];
  for (int run = 0; run < runs + 1; ++run) {
    const std::vector<double> b = TimedStart("bare", work);
    const std::vector<double> r = TimedStart("restore", work);
    if (b.empty() || r.empty()) {
      std::fprintf(stderr, "a child failed\n");
      return 1;
    }
    if (run == 0) continue;  // the page cache warmed
    for (int m = 0; m < kMoments; ++m) {
      bare[m].push_back(b[m]);
      restore[m].push_back(r[m]);
    }
  }
  const TFigures b = Figures(bare[kPainted]), r = Figures(restore[kPainted]);
  std::printf("start to first paint, %d runs, ms: median (min .. max)\n", runs);
  std::printf("  bare Qt window                     %7.1f (%.1f .. %.1f)\n", b.Median, b.Min,
              b.Max);
  std::printf("  Quorvel, %s reopened (%zu days) %7.1f (%.1f .. %.1f)\n", code.c_str(), days.size(),
              r.Median, r.Min, r.Max);
  std::printf("  difference                         %7.1f\n", r.Median - b.Median);
  std::printf("where the reopening start's time goes (median ms from the start):\n");
  std::printf("  %-14s %7.1f   (bare window %.1f)\n", kMomentNames[kQtUp],
              Figures(restore[kQtUp]).Median, Figures(bare[kQtUp]).Median);
  for (int m = kShown; m < kMoments; ++m)
    std::printf("  %-14s %7.1f\n", kMomentNames[m], Figures(restore[m]).Median);
  std::error_code ignored;
  fs::remove_all(temp, ignored);
  return 0;
}
