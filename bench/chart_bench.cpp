// The chart display's cost: one full paint of the client area (background,
// grid, both charts, readout strip) into an image for a 10-year series, and
// a pointer move into another day's cell, readout repaint included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/chart_window.h"
#include "chart/mouse_window.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

constexpr int kDays = 2610;  // ten years of weekdays

struct TBenchWindow {
  TBenchWindow() : window(globals) {
    window.CreateReadout();
    int32_t date = 19950101;
    for (int i = 0; i < kDays; ++i) {
      NextWeekday(date, 99999999);
      const long double close = 3000 + 1000 * std::sin(i / 40.0) + 97 * std::sin(i * 1.3);
      globals.CompanySeries.Insert(std::make_shared<TDayPoint>(close - 5, close, 1000, date));
      window.MarketSeries.Insert(
          std::make_shared<TDayPoint>(std::sin(i * 0.7), 2000 + 300 * std::cos(i / 90.0),
                                      80000 + 30000 * std::sin(i * 2.1), date));
    }
    window.showNormal();
    window.setGeometry(0, 0, 1280, 1024);
    QApplication::processEvents();
  }
  TGlobals globals;
  TChartWindow window;
};

TBenchWindow& Bench() {
  static auto* bench = new TBenchWindow;  // lives until the process ends
  return *bench;
}

void PaintAt(benchmark::State& state, int16_t dayWidth, int32_t position, bool charts = true) {
  TChartWindow& w = Bench().window;
  w.CompanyShown = w.MarketShown = charts;
  w.DayWidth = dayWidth;
  w.Scroller.XUnit = dayWidth;
  w.Scroller.XRange = kDays;
  w.Scroller.XPos = position;
  QWidget* client = w.Client();
  QImage image(client->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    client->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["days_shown"] =
      std::min<double>(kDays - position, w.WindowRect().width() / double(dayWidth));
}

// All ten years across the window, one pixel a day.
void BM_PaintAllDays(benchmark::State& state) {
  PaintAt(state, 1, 0);
}
// The same without the charts: background, grid and strip alone.
void BM_PaintAllDaysGridOnly(benchmark::State& state) {
  PaintAt(state, 1, 0, false);
}
// The deepest zoom (four days across), at the series' end: logical x far
// beyond 16 bits.
void BM_PaintDeepestZoomAtTheEnd(benchmark::State& state) {
  PaintAt(state, static_cast<int16_t>(Bench().window.WindowRect().width() / 4), kDays - 4);
}
// The width a New command gives a short period, scrolled to the end.
void BM_PaintTwentyPixelsADayAtTheEnd(benchmark::State& state) {
  PaintAt(state, 20, kDays - 64);
}

void BM_MouseMoveChangesTheReadout(benchmark::State& state) {
  TChartWindow& w = Bench().window;
  w.DayWidth = 10;
  w.Scroller.XPos = 100;
  int16_t x = 0;
  for (auto _ : state) {
    x = static_cast<int16_t>(x == 300 ? 310 : 300);  // always another cell
    w.TrackMouse(x);
    QApplication::processEvents();  // the strip's texts repaint
  }
  benchmark::DoNotOptimize(w.MouseDay);
}

BENCHMARK(BM_PaintAllDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllDaysGridOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDeepestZoomAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTwentyPixelsADayAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseMoveChangesTheReadout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("QT_SCALE_FACTOR", "1", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
