// The main window's chart display: paint, zoom, scroll, pointer tracking and
// the readout strip. The geometry is core code (chart_layout, zoom,
// readout_text); these handlers feed it the window's state and repaint.
#include <QAbstractSlider>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include "app/chart_window.h"
#include "chart/chart_layout.h"
#include "chart/mouse_window.h"
#include "chart/qt_canvas.h"
#include "chart/readout_text.h"
#include "chart/zoom.h"
#include "platform/latin1.h"

namespace {

// The outer rectangle as the platform reports it: right and bottom are the
// first coordinates past the window.
TWindowRect ToWindowRect(const QRect& r) {
  return {static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
          static_cast<int16_t>(r.left() + r.width()), static_cast<int16_t>(r.top() + r.height())};
}

TScrollRequest ToScrollRequest(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return TScrollRequest::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd:
      return TScrollRequest::LineRight;
    case QAbstractSlider::SliderPageStepSub:
      return TScrollRequest::PageLeft;
    case QAbstractSlider::SliderPageStepAdd:
      return TScrollRequest::PageRight;
    case QAbstractSlider::SliderMove:
      return TScrollRequest::Thumb;
    default:
      return TScrollRequest::Other;
  }
}

void SetStaticText(QLabel* label, const std::optional<std::string>& text) {
  if (label && text) label->setText(Latin1(*text));
}

}  // namespace

void TChartWindow::CreateReadout() {
  Readout = new TMouseWindow(Client(), "klgju");
}

void TChartWindow::Paint(QPainter& painter) {
  {
    TQtCanvas canvas(painter);
    DrawCharts(canvas);
  }
  SyncScrollBar();
}

void TChartWindow::DrawCharts(ICanvas& canvas) {
  TChartFrame frame = MakeChartFrame(ToWindowRect(WindowRect()));
  const TChartView view{DayWidth, Scroller.XPos, Scroller.XUnit};
  DrawGrid(canvas, frame, view, GridPen);
  if (CompanyShown)
    DrawChart(canvas, frame, view, Globals().CompanySeries, CompanyPricePen, nullptr,
              CompanyBaseline(frame), false);
  if (MarketShown)
    DrawChart(canvas, frame, view, MarketSeries, MarketPen, &MarketVolumePen, MarketBaseline(frame),
              true);
  const TReadoutPlace place = ReadoutPlace(frame);
  if (Readout) Readout->ShowAt(place.X, place.Y);
}

void TChartWindow::SyncScrollBar() {
  QScrollBar* bar = HorzScrollBar();
  if (!bar) return;
  bar->setRange(0, Scroller.XRange);
  bar->setSingleStep(Scroller.XLine);
  bar->setPageStep(Scroller.XPage);
  bar->setValue(Scroller.XPos);
}

void TChartWindow::UpdateReadout(int) {
  const TReadout readout =
      ComposeReadout(MouseDay, MarketShown, MarketSeries, Globals().CompanySeries);
  ReadoutDate = readout.ReadoutDate;
  if (readout.ReadoutNumber) ReadoutNumber = *readout.ReadoutNumber;
  if (!Readout) return;
  SetStaticText(Readout->MarketStatic, readout.Market);
  SetStaticText(Readout->OpenStatic, readout.Open);
  SetStaticText(Readout->CloseStatic, readout.Close);
  SetStaticText(Readout->DayStatic, readout.Day);
  SetStaticText(Readout->DateStatic, readout.Date);
}

void TChartWindow::ZoomIn(int16_t x) {
  if (ZoomBusy) return;
  ZoomBusy = true;
  const int32_t dayCount = ZoomDayCount(Globals().CompanySeries.Count(), MarketSeries.Count());
  ZoomInAt(DayWidth, Scroller, ToWindowRect(WindowRect()).Width(), x, dayCount);
  InvalidateCharts();
  ZoomBusy = false;
}

void TChartWindow::ButtonUp() {}

void TChartWindow::ZoomOut() {
  const int32_t dayCount = ZoomDayCount(Globals().CompanySeries.Count(), MarketSeries.Count());
  if (ZoomBusy || dayCount == 0) return;
  ZoomBusy = true;
  ZoomOutOf(DayWidth, Scroller, ToWindowRect(WindowRect()).Width(), dayCount);
  InvalidateCharts();
  ZoomBusy = false;
}

void TChartWindow::TrackMouse(int16_t x) {
  const int32_t day = DayUnderPointer(x, DayWidth, Scroller.XPos);
  if (day == MouseDay) return;
  MouseDay = day;
  UpdateReadout(x);
}

void TChartWindow::HorzScroll(int action) {
  QScrollBar* bar = HorzScrollBar();
  Scroller.HandleScrollRequest(ToScrollRequest(action), bar ? bar->sliderPosition() : 0);
  // The scroller, not the bar, decides where the thumb goes.
  if (bar) bar->setSliderPosition(Scroller.XPos);
  InvalidateCharts();
}
