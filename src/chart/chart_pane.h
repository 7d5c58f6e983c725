// TChartPane: the widget that shows the two charts, the readout strip
// between them and the horizontal scroll bar below. It owns the view's state
// (the scroller, the day width, the day under the pointer, the crosshair,
// the wheel's remainder, the drawing of the charts kept from paint to paint)
// and handles the mouse, the wheel and the chart's keys itself. The main
// window tells it what to chart (SetScene, Refresh) and asks it for
// pictures and pages; it holds no command of its own.
//
// Every change of the view (a resize, zoom, scroll or new content) goes
// through one relayout step that brings the scroll range, the scroll bar,
// the strip's place and the company line's scale up to date; a paint only
// reads that state and draws.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>

#include "chart/chart_scene.h"
#include "chart/column_summary.h"
#include "chart/crosshair.h"
#include "chart/navigation.h"
#include "chart/scroller.h"

class QPainter;
class QScrollBar;
class TMouseWindow;

// What the view shows of itself, for a session to keep and give back.
struct TChartViewState {
  int16_t DayWidth = 10;
  int32_t Position = 0;
  bool Labels = true;
  bool Crosshair = true;
  bool operator==(const TChartViewState&) const = default;
};

class TChartPane : public QWidget {
  Q_OBJECT
 public:
  explicit TChartPane(QWidget* parent);
  ~TChartPane() override;

  // What is charted: the series, whether each is shown, and what the empty
  // chart's hint says. The series stay the caller's; Refresh after their
  // points change. The scene's pens, labels flag and height are the pane's.
  void SetScene(const TChartScene& scene);
  const TChartScene& Scene() const { return scene_; }
  // The series' points changed: drawn again at the next paint.
  void Refresh();

  // A new chart at this day width: on its newest days when the days do not
  // all fit, else from day 0.
  void ShowNewChart(int16_t dayWidth);

  // The documented handlers: the mouse buttons zoom about client x, a move
  // tracks the pointer, the scroll bar scrolls by days.
  void ZoomIn(int16_t x);
  void ZoomOut();
  void TrackMouse(int16_t x);
  void HorzScroll(int action);
  // The whole period in the window at once, at as many days a column as
  // that takes; from its first day.
  void ShowWholePeriod();
  // The crosshair for the pointer at client (x, y); hidden when it leaves.
  void MoveCrosshair(int16_t x, int16_t y);
  void HideCrosshair();
  // A key of the chart: true when it was one.
  bool ChartKey(int key, Qt::KeyboardModifiers modifiers);
  void Wheel(QPoint angle, QPoint pixels, bool ctrl, int16_t x);

  // The strip: filled for the day under the pointer (or cleared when the
  // pointer is not over the charts), cleared, or its company part cleared.
  TMouseWindow* Strip() const { return strip_; }
  void RefillReadout();
  void ClearReadout();
  void ClearCompanyReadout();
  // The code painted in the strip's first row.
  void SetCode(const std::string& code);

  // The view.
  int16_t DayWidth() const { return dayWidth_; }
  void SetDayWidth(int16_t dayWidth);
  const TScroller& Scroller() const { return scroller_; }
  // Scrolls to this first visible day (limited to the range).
  void ScrollTo(int32_t position);
  TChartView View() const { return {dayWidth_, scroller_.XPos, scroller_.XUnit, days_}; }
  // Days a column: 1 unless zoomed out past one day a pixel.
  int32_t DaysPerColumn() const { return days_; }
  TChartViewState ViewState() const;
  // The date of the newest day of `series` in view (0 when it has none), in
  // either kind of view.
  int32_t NewestDateInView(const TSeries& series) const;
  void SetViewState(const TChartViewState& state);
  int32_t MouseDay() const { return mouseDay_; }
  bool ZoomBusy() const { return zoomBusy_; }
  // The date the strip shows (0 when none) and the number of its market text.
  int32_t ReadoutDate() const { return readoutDate_; }
  int32_t ReadoutNumber() const { return readoutNumber_; }
  // The scale and date labels (and the empty chart's hint), and the crosshair.
  void SetLabelsShown(bool shown);
  bool LabelsShown() const { return labels_; }
  void SetCrosshairShown(bool shown);
  bool CrosshairShown() const { return crosshairShown_; }
  // Antialiased lines, in the window and on the printed page.
  void SetSmoothLines(bool smooth);
  bool SmoothLines() const { return smooth_; }
  // The upper chart on a logarithmic price scale, and in a price style.
  void SetLogPrices(bool log);
  bool LogPrices() const { return logPrices_; }
  void SetPriceStyle(TPriceStyle style);
  TPriceStyle PriceStyle() const { return priceStyle_; }
  // The overlays over the charts (moving averages, the company against the
  // market, volume bars) and the legend that names their lines.
  void SetOverlays(const TOverlays& overlays);
  const TOverlays& Overlays() const { return overlays_; }

  // The drawing area (the charts and the strip, without the scroll bar) and
  // the scroll bar.
  QWidget* Area() const { return area_; }
  QScrollBar* ScrollBar() const { return scrollBar_; }
  // The main window's outer rectangle, which the layout derives from.
  QRect WindowRect() const;

  // Draws what a paint shows on a canvas; the company line's scale as drawn.
  TPriceScale DrawCharts(ICanvas& canvas) const;
  // The charts as a window of outer rectangle `rect` would show them, with
  // the drawing `height` high.
  TPriceScale DrawChartsIn(ICanvas& canvas, const TWindowRect& rect, int height) const;
  // The drawing area as shown, without the crosshair.
  QPixmap Picture();
  // A page: the header line, then the charts and the strip filling `page`
  // (device pixels), laid out in screen pixels and scaled once.
  void PaintPage(QPainter& painter, const QRect& page, const std::string& header) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class TArea;
  friend class TArea;

  // Everything the kept drawing depends on; drawn again when it differs.
  struct TDrawingKey {
    TChartView View;
    int16_t Width = 0, WindowHeight = 0;  // of the main window's outer rectangle
    int Height = 0;                       // of the drawing area
    QSize Pixels;
    qreal Ratio = 1;
    bool CompanyShown = false, MarketShown = false, Labels = true, Smooth = true;
    bool LogPrices = false;
    TPriceStyle PriceStyle = TPriceStyle::CloseLine;
    const THighLowSeries* CompanyHighLow = nullptr;
    TOverlays Overlays;
    std::string Code;
    const TSeries* Company = nullptr;
    const TSeries* Market = nullptr;
    int32_t CompanyCount = 0, MarketCount = 0;
    bool NoDayFiles = false, PeriodChanged = false;
    int32_t PeriodFrom = 0, PeriodTo = 0;
    std::string DataDir, LastCode, HintNote;
    uint64_t Generation = 0;
    bool operator==(const TDrawingKey&) const = default;
  };

  void Relayout();
  void Paint(QPainter& painter);
  TDrawingKey DrawingKey() const;
  TChartScene FullScene() const;
  int32_t DayCount() const;
  // The day the strip shows for the pointer at client x.
  int32_t DayShownAt(int16_t x) const;
  TCrosshair CurrentCrosshair() const;
  void FollowPointer();
  void UpdateReadout();
  // The company's highs and lows for the strip while a bar style is on.
  const THighLowSeries* HighLowShown() const;
  // The strip's note of which day of the column it shows (column views).
  void ShowColumnNote();
  void SyncScrollBar();
  void PaintStrip(QPainter& painter) const;

  TChartScene scene_;
  TScroller scroller_;
  int16_t dayWidth_ = 10;
  int32_t days_ = 1;
  bool zoomBusy_ = false;
  int32_t mouseDay_ = 0;
  int32_t readoutDate_ = 0;
  int32_t readoutNumber_ = 0;
  bool labels_ = true;
  bool crosshairShown_ = true;
  bool smooth_ = true;
  bool logPrices_ = false;
  TPriceStyle priceStyle_ = TPriceStyle::CloseLine;
  TOverlays overlays_;
  // The overlays' figures, built when first drawn after the series, their
  // points or the lengths changed.
  mutable TOverlayFigures overlayFigures_;
  // The pointer over the drawing area (pointerIn_) and where it is.
  bool pointerIn_ = false;
  int16_t pointerX_ = 0, pointerY_ = 0;
  // The crosshair as last painted, whose pixels a move repaints.
  TCrosshair paintedCrosshair_;
  TWheelAccumulator wheel_;
  // Set while a picture is taken: it shows the charts alone.
  bool takingPicture_ = false;
  // The company line's scale as the relayout found it, for the pointer's price.
  TPriceScale priceScale_;
  // The kept drawing and what it was drawn for; Refresh counts a new generation.
  QImage drawing_;
  TDrawingKey drawnKey_;
  bool drawn_ = false;
  uint64_t generation_ = 0;
  // The series' summaries for the column views, built when such a view is
  // first drawn after the series changed (at a generation and count).
  struct TKeptSummary {
    TColumnSummary Summary;
    const TSeries* Series = nullptr;
    uint64_t Generation = 0;
    bool Built = false;
  };
  mutable TKeptSummary companyColumns_, marketColumns_, companyBarColumns_;
  // bars: the bar styles' summary of the company's highs and lows.
  const TColumnSummary* ColumnsOf(TKeptSummary& kept, const TSeries* series,
                                  bool bars = false) const;

  QWidget* area_ = nullptr;  // a TArea
  QScrollBar* scrollBar_ = nullptr;
  TMouseWindow* strip_ = nullptr;
};
