// The program as a whole, started in a child process as a user would start
// it (support/program_child.h), the window closed by the "user" once it is up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/chart_app.h"
#include "app/chart_window.h"
#include "market/market_window.h"
#include "platform/dialog.h"
#include "platform/dispatch_clock.h"
#include "store/dates.h"
#include "support/program_child.h"
#include "support/temp_dir.h"

namespace {

// While it lives, programs started dispatch the pending events at every
// trace line instead of about once a millisecond: a test's "user" then acts
// inside a loop at a line it chooses, not when the clock happens to allow.
class TDispatchOnEveryLine {
 public:
  TDispatchOnEveryLine() { SetDispatchOnEveryQuestion(true); }
  ~TDispatchOnEveryLine() { SetDispatchOnEveryQuestion(false); }
  TDispatchOnEveryLine(const TDispatchOnEveryLine&) = delete;
  TDispatchOnEveryLine& operator=(const TDispatchOnEveryLine&) = delete;
};

// Weekdays from 3 March 1997 of 310 companies whose prices rise by one per
// cent, and settings that chart them all.
void WriteFlatMarket(const TTempDir& start, unsigned days) {
  int32_t date = 19970303;
  for (unsigned day = 0; day < days; ++day) {
    std::string text;
    for (int i = 0; i < 310; ++i)
      text += "C" + std::to_string(i) + "," + std::to_string(date) + ",1.000,1,1,1.010,100\r\n";
    start.Write("data/" + std::to_string(date) + ".TXT", text);
    NextWeekday(date, 99999999);
  }
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
}
TEST(StartUp, ShowsTheWindowTracesAndWritesTheSettingsOnClose) {
  TTempDir start;
  start.Write("data/19960102.TXT", "");
  start.Write("data/19970630.TXT", "");
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  int status = RunProgram(start.Path(), [] {
    TChartWindow* window = MainWindow();
    if (!window || !window->isVisible() || window->windowTitle() != "Quorvel 1.0") ::_exit(92);
    window->close();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(start.Read("trace.txt").substr(0, 7), "QV 1.0\n");
  EXPECT_EQ(start.Read("stdout.txt"), "") << "no copy on standard output without --trace -";
  EXPECT_EQ(start.Read("qv.dat"),
            "19960102\r\n19970630\r\n19970630\r\n19960102\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
}

}  // namespace

namespace {

// Three weekdays of 310 companies each; ABC is one of them.
void WriteMarket(const TTempDir& start) {
  for (int32_t date : {19970303, 19970304, 19970305}) {
    std::string text;
    for (int i = 0; i < 310; ++i) {
      std::string code = i == 0 ? "ABC" : "C" + std::to_string(i);
      text += code + "," + std::to_string(date) + ",1.000,1.1,0.9," +
              (date == 19970304 ? "1.010" : "0.990") + "," + std::to_string(100 + i) + "\r\n";
    }
    start.Write("data/" + std::to_string(date) + ".TXT", text);
  }
}

TEST(UserPath, NewChartLoadsTheCompanyBuildsTheMarketAndKeepsItsFiles) {
  TTempDir start;
  WriteMarket(start);
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  int status = RunProgram(start.Path(), [] {
    TChartWindow* window = MainWindow();
    // The user types ABC into the selection dialog and presses OK.
    QTimer::singleShot(50, [] {
      TDialog* dialog = ActiveDialog();
      if (!dialog) ::_exit(93);
      dialog->SetItemText(304, "abc");
      ClickButton(dialog, "OK");
    });
    window->CmNew();
    if (!window->Company.Shown || !window->MarketShown) ::_exit(94);
    if (window->Company.Series.Count() != 3 || window->MarketSeries.Count() != 3) ::_exit(95);
    window->close();
  });
  EXPECT_EQ(status, 0);
  const std::string trace = start.Read("trace.txt");
  for (const char* line :
       {"Company Code=ABC\n", "Return Value=1\n", ">>>   ABC 1000  990  100    19970303  \n",
        ">>>   ABC 1000  1010  100    19970304  \n", "Creating Averages.QV, Result=0\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  // Three days with figures: the cache holds three points.
  EXPECT_EQ(start.Read("Averages.QV").size(), 8u + 26u * 3u);
  EXPECT_EQ(start.Read("qv.dat").substr(0, 20), "19970303\r\n19970305\r\n");
}

}  // namespace

namespace {

TEST(UserPath, ClosingTheWindowDuringAMarketUpdateStopsIt) {
  TTempDir start;
  WriteFlatMarket(start, 60);
  // The close comes at the update's first trace line, however fast the
  // machine reads sixty days.
  const TDispatchOnEveryLine everyLine;
  int status = RunProgram(start.Path(), [] {
    TChartWindow* window = MainWindow();
    auto* closer = new QTimer(window);
    QObject::connect(closer, &QTimer::timeout, [window, closer] {
      if (!window->MarketBusy) return;
      closer->stop();
      window->close();
    });
    closer->start(0);
    window->CmMarket();
    // Stopped before the period's end, and the days done were kept.
    if (window->MarketSeries.Count() >= 60 || !window->MarketShown) ::_exit(96);
  });
  EXPECT_EQ(status, 0);
  const std::string cache = start.Read("Averages.QV");
  ASSERT_GE(cache.size(), 8u);
  EXPECT_EQ((cache.size() - 8) % 26, 0u);
  EXPECT_LT(cache.size(), 8u + 26u * 60u);
}

}  // namespace

namespace {

// Asked to end by a signal, the program shuts down as a close does: the
// settings are written and the exit code is 0, whatever it was doing. A
// signal that comes before the window and its handlers exist (early) waits
// for them, and is not taken by its default action.
TEST(Signals, EndTheProgramAsACloseWhileIdleOrStarting) {
  for (bool early : {false, true}) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::to_string(signal) + (early ? " early" : " idle"));
      TTempDir start;
      start.Write("data/19970303.TXT", "");
      start.Write("data/19970307.TXT", "");
      start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
      const auto user = [signal, early] {
        // Early, the request is handled as the event loop starts: a window
        // still open long after means that it was lost.
        if (early) return QTimer::singleShot(10000, [] { ::_exit(97); });
        MainWindow()->Globals().PeriodFrom = 19970304;  // as the period dialog would
        ::raise(signal);
      };
      const auto atStart = [signal, early] {
        if (early) ::raise(signal);
      };
      const int status = RunProgram(start.Path(), user, {"--trace", "trace.txt"}, atStart);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(start.Read("qv.dat"), std::string(early ? "19970303" : "19970304") +
                                          "\r\n19970307\r\n19970307\r\n19970303\r\nTXT\r\n"
                                          "data\r\n\r\nEnd\r\n");
      EXPECT_EQ(start.Read("trace.txt").substr(0, 7), "QV 1.0\n");
    }
  }
}

// A program that does not take a signal (it hangs before its window is
// up, say) is ended by a second one, as a program without handlers would be.
TEST(Signals, ASecondSignalBeforeTheFirstIsTakenEndsTheProgramAtOnce) {
  TTempDir start;
  start.Write("data/19970303.TXT", "");
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  const int status = RunProgram(
      start.Path(), [] { ::_exit(97); }, {"--trace", "trace.txt"},
      [] {
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        ::_exit(98);  // not reached: the second signal ends the program
      });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(start.Read("qv.dat"), "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
}

TEST(Signals, EndTheProgramWhileADialogIsOpen) {
  TTempDir start;
  start.Write("data/19970303.TXT", "");
  start.Write("qv.dat", "0\r\n0\r\n0\r\n0\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
  const int status = RunProgram(start.Path(), [] {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
      if (!ActiveDialog()) return;
      poll->stop();
      ::raise(SIGTERM);
    });
    poll->start(5);
    MainWindow()->CmDataFiles();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(start.Read("qv.dat"),
            "19970303\r\n19970303\r\n19970303\r\n19970303\r\nTXT\r\ndata\r\n\r\nEnd\r\n");
}

TEST(Signals, EndAMarketUpdateWithTheCacheWhole) {
  TTempDir start;
  constexpr unsigned kDays = 300;
  WriteFlatMarket(start, kDays);
  // The signal is handled at the trace line after it, however fast the
  // machine reads the rest of the days.
  const TDispatchOnEveryLine everyLine;
  const int status = RunProgram(start.Path(), [] {
    TChartWindow* window = MainWindow();
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, [window, poll] {
      // Some days done, so that the cache has points to keep: the market
      // window names the day file being read.
      QLabel* status = window->MarketWin ? window->MarketWin->StatusText() : nullptr;
      const QString day = status ? status->text().left(8) : QString();
      if (!day.startsWith("1997") || day < QString("19970305")) return;
      poll->stop();
      ::raise(SIGTERM);
    });
    poll->start(0);
    window->CmMarket();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(start.Read("qv.dat").substr(0, 10), "19970303\r\n");
  // The days done before the signal are kept in a whole cache file.
  const std::string cache = start.Read("Averages.QV");
  ASSERT_GE(cache.size(), 8u + 26u);
  EXPECT_EQ((cache.size() - 8) % 26, 0u);
  EXPECT_LT(cache.size(), 8u + 26u * kDays);
  const std::string trace = start.Read("trace.txt");
  EXPECT_NE(trace.find("Creating Averages.QV, Result=0\n"), std::string::npos);
}

}  // namespace
