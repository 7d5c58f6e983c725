// The chart display's cost at 1280 x 1024: one full paint of the client area
// (background, grid, labels, both charts, crosshair, readout strip) into an
// image for a 10-year series (and the whole of a 50-year one), a pointer
// move with its readout and crosshair
// repaint, and a saved picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "chart/overlay.h"
#include "chart/qt_canvas.h"
#include "store/dates.h"
#include "store/globals.h"

namespace {

constexpr int kDays = 2610;  // ten years of weekdays

struct TBenchWindow {
  explicit TBenchWindow(int days = kDays) : window(globals) {
    int32_t date = 19950101;
    for (int i = 0; i < days; ++i) {
      NextWeekday(date, 99999999);
      const long double close = 3000 + 1000 * std::sin(i / 40.0) + 97 * std::sin(i * 1.3);
      window.Company.Series.Insert(std::make_shared<TDayPoint>(close - 5, close, 1000, date));
      window.MarketSeries.Insert(
          std::make_shared<TDayPoint>(std::sin(i * 0.7), 2000 + 300 * std::cos(i / 90.0),
                                      80000 + 30000 * std::sin(i * 2.1), date));
    }
    window.showNormal();
    window.setGeometry(0, 0, 1280, 1024);
    QApplication::processEvents();
  }
  QTemporaryDir dir;  // for the saved pictures; the bench's own
  TGlobals globals;
  TChartWindow window;
};

TBenchWindow& Bench() {
  static auto* bench = new TBenchWindow;  // lives until the process ends
  return *bench;
}

// Fifty years of weekdays, the longest period the column views are made for.
constexpr int kFiftyYears = 13050;
TBenchWindow& FiftyYears() {
  static auto* bench = new TBenchWindow(kFiftyYears);
  return *bench;
}

// Both charts (or none) at this zoom and scroll position.
void SetView(TChartWindow& w, int16_t dayWidth, int32_t position, bool charts = true) {
  w.Company.Shown = w.MarketShown = charts;
  w.InvalidateCharts();
  w.Chart()->SetViewState({dayWidth, position, true, true});
}

// Labels, the crosshair and smooth lines are on, as a user starts with; the
// pointer is in the upper chart, so the crosshair shows a price.
void PaintAt(benchmark::State& state, int16_t dayWidth, int32_t position, bool charts = true,
             bool additions = true, bool smooth = true) {
  TChartWindow& w = Bench().window;
  SetView(w, dayWidth, position, charts);
  TChartPane& chart = *w.Chart();
  chart.SetLabelsShown(additions);
  chart.SetCrosshairShown(additions);
  chart.SetSmoothLines(additions && smooth);
  chart.TrackMouse(600);
  chart.MoveCrosshair(600, 150);
  QWidget* area = chart.Area();
  QImage image(area->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    chart.Refresh();  // a paint of the charts, not of the kept drawing
    area->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["days_shown"] =
      std::min<double>(kDays - position, chart.WindowRect().width() / double(dayWidth));
  chart.SetLabelsShown(true);
  chart.SetCrosshairShown(true);
  chart.SetSmoothLines(true);
}

// All ten years across the window, one pixel a day (the widest zoom).
void BM_PaintAllDays(benchmark::State& state) {
  PaintAt(state, 1, 0);
}
// The same with smooth lines switched off: what antialiasing costs.
void BM_PaintAllDaysSharp(benchmark::State& state) {
  PaintAt(state, 1, 0, true, true, false);
}
// Two pixels a day, the widest view in which the lines are smoothed (at one
// a pixel every segment is one pixel across, with nothing to smooth), and
// the same without smoothing.
void BM_PaintTwoPixelsADay(benchmark::State& state) {
  PaintAt(state, 2, 0);
}
void BM_PaintTwoPixelsADaySharp(benchmark::State& state) {
  PaintAt(state, 2, 0, true, true, false);
}
// The same with every View toggle switched off: the documented paint.
void BM_PaintAllDaysPlain(benchmark::State& state) {
  PaintAt(state, 1, 0, true, false);
}
// The same without the charts: background, grid and strip alone.
void BM_PaintAllDaysGridOnly(benchmark::State& state) {
  PaintAt(state, 1, 0, false);
}
// The deepest zoom (four days across), at the series' end: logical x far
// beyond 16 bits.
void BM_PaintDeepestZoomAtTheEnd(benchmark::State& state) {
  PaintAt(state, static_cast<int16_t>(Bench().window.Chart()->WindowRect().width() / 4), kDays - 4);
}
// The width a New command gives a short period, scrolled to the end.
void BM_PaintTwentyPixelsADayAtTheEnd(benchmark::State& state) {
  PaintAt(state, 20, kDays - 64);
}

// The same ten years in a price style (View > Price Style) at this zoom:
// the series' days given a high and low around their open and close.
void PaintStyled(benchmark::State& state, TChartWindow& w, TPriceStyle style) {
  if (w.Company.HighLow.empty())
    for (const auto& p : w.Company.Series)
      w.Company.HighLow.push_back(
          {static_cast<int32_t>(p->R2 + 40), static_cast<int32_t>(p->R2 - 45)});
  w.Chart()->SetPriceStyle(style);
  if (&w == &Bench().window) {
    PaintAt(state, static_cast<int16_t>(state.range(0)), 0);
  } else {
    w.Company.Shown = w.MarketShown = true;
    w.InvalidateCharts();
    TChartPane& chart = *w.Chart();
    chart.ShowWholePeriod();
    QImage image(chart.Area()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
      chart.Refresh();
      chart.Area()->render(&image);
      benchmark::DoNotOptimize(image.constBits());
    }
  }
  w.Chart()->SetPriceStyle(TPriceStyle::CloseLine);
}
// Candles and OHLC bars at 5 pixels a day (256 days across), and their
// high-low ranges at one a pixel.
void BM_PaintCandles(benchmark::State& state) {
  PaintStyled(state, Bench().window, TPriceStyle::Candles);
}
void BM_PaintOhlcBars(benchmark::State& state) {
  PaintStyled(state, Bench().window, TPriceStyle::OhlcBars);
}
// Candles over the whole fifty years: column ranges of highs and lows,
// their summary built again at each paint (an upper bound).
void BM_PaintWholePeriodCandles(benchmark::State& state) {
  PaintStyled(state, FiftyYears().window, TPriceStyle::Candles);
}

// Every overlay on: both averages, the company against the market, the
// volume bars and the legend.
TOverlays AllOverlays() {
  TOverlays all;
  all.MovingAverages = all.CompanyVsMarket = all.VolumeBars = true;
  return all;
}

// Fifty years in the window at once (12 days a column, 1088 columns), labels
// and crosshair on. Each paint follows a Refresh, so it also builds the
// series' column summaries again: an upper bound of a paint.
void PaintWholePeriod(benchmark::State& state, const TOverlays& overlays) {
  TChartWindow& w = FiftyYears().window;
  w.Company.Shown = w.MarketShown = true;
  w.InvalidateCharts();
  TChartPane& chart = *w.Chart();
  chart.SetOverlays(overlays);
  chart.ShowWholePeriod();
  chart.TrackMouse(600);
  chart.MoveCrosshair(600, 150);
  QWidget* area = chart.Area();
  QImage image(area->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    chart.Refresh();
    area->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["days_a_column"] = chart.DaysPerColumn();
  chart.SetOverlays({});
}
void BM_PaintWholePeriodOfFiftyYears(benchmark::State& state) {
  PaintWholePeriod(state, {});
}
// The same with every overlay on: both moving averages, the company against
// the market, the volume bars and the legend (their figures built again
// after each Refresh too).
void BM_PaintWholePeriodOfFiftyYearsWithOverlays(benchmark::State& state) {
  PaintWholePeriod(state, AllOverlays());
}

// The charts alone drawn again, as a change of view draws them into the kept
// drawing: the same fifty years (summaries kept), or ten years at one pixel a
// day (range 0 = whole period, 1 = ten years at DayWidth 1).
void BM_DrawChartsOnly(benchmark::State& state) {
  const bool whole = state.range(0) == 0;
  TChartWindow& w = whole ? FiftyYears().window : Bench().window;
  w.Company.Shown = w.MarketShown = true;
  w.InvalidateCharts();
  TChartPane& chart = *w.Chart();
  if (whole) {
    chart.ShowWholePeriod();
  } else {
    chart.SetViewState({1, 0, true, true});
  }
  QImage image(chart.Area()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(chart.Area()->font());
    TQtCanvas canvas(painter);
    chart.DrawCharts(canvas);
  }
}

// Ten years at one pixel a day with every overlay on. Each paint follows a
// Refresh, so it also builds the overlays' figures again, as after a new
// chart.
void BM_PaintAllDaysWithOverlays(benchmark::State& state) {
  TChartWindow& w = Bench().window;
  w.SetOverlays(AllOverlays());
  BM_PaintAllDays(state);
  w.SetOverlays({});
}

// The charts alone drawn again with every overlay on, their figures kept:
// what a zoom or scroll step draws, beside BM_DrawChartsOnly (range 0 = the
// fifty years at once, 1 = ten years at one pixel a day).
void BM_DrawChartsOnlyWithOverlays(benchmark::State& state) {
  TChartWindow& w = state.range(0) == 0 ? FiftyYears().window : Bench().window;
  w.SetOverlays(AllOverlays());
  BM_DrawChartsOnly(state);
  w.SetOverlays({});
}

// A pointer move as the window gets it: into another day's cell (the
// readout changes) and to another height (the price changes), the crosshair
// moved, and the repaint that follows (the strip's texts, the crosshair's
// old and new strips copied from the kept drawing).
void BM_MouseMoveWithCrosshair(benchmark::State& state) {
  TChartWindow& w = Bench().window;
  SetView(w, 10, 100);
  QWidget* client = w.Chart()->Area();
  client->repaint();  // the kept drawing, as after the first paint
  int x = 0;
  for (auto _ : state) {
    x = x == 300 ? 310 : 300;  // always another cell
    const QPointF at(x, 100 + x / 10);
    QMouseEvent move(QEvent::MouseMove, at, client->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    QApplication::processEvents();
  }
  const int32_t day = w.Chart()->MouseDay();
  benchmark::DoNotOptimize(day);
}

// Save Picture of the 1280 x 1024 window: the client area taken and written
// as PNG.
void BM_SavePicture(benchmark::State& state) {
  TChartWindow& w = Bench().window;
  SetView(w, 1, 0);
  const QString path = QDir(Bench().dir.path()).filePath("chart.png");
  for (auto _ : state) {
    if (!w.SavePictureTo(path)) state.SkipWithError("the picture was not written");
  }
  state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

BENCHMARK(BM_PaintAllDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllDaysSharp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllDaysPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTwoPixelsADay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTwoPixelsADaySharp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllDaysGridOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDeepestZoomAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTwentyPixelsADayAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholePeriodOfFiftyYears)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholePeriodOfFiftyYearsWithOverlays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCandles)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOhlcBars)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWholePeriodCandles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawChartsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllDaysWithOverlays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawChartsOnlyWithOverlays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseMoveWithCrosshair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond);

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
