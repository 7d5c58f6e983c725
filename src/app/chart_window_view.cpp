// The main window's chart display: paint, zoom, scroll, pointer tracking,
// crosshair, keyboard, wheel and the readout strip. The geometry is core code
// (chart_scene, zoom, crosshair, navigation, readout_text); these handlers
// feed it the window's state and repaint.
#include <QAbstractSlider>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "app/chart_window.h"
#include "chart/chart_layout.h"
#include "chart/mouse_window.h"
#include "chart/qt_canvas.h"
#include "chart/readout_text.h"
#include "chart/zoom.h"
#include "platform/latin1.h"
#include "platform/trace.h"

namespace {

// The outer rectangle as the platform reports it: right and bottom are the
// first coordinates past the window.
TWindowRect ToWindowRect(const QRect& r) {
  // Width and height are added because QRect::right() and bottom() name the last pixel inside: for
  // a window at 0 that is 800 wide, right() is 799 and this gives 800.
  return {static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
          static_cast<int16_t>(r.left() + r.width()), static_cast<int16_t>(r.top() + r.height())};
}

// Translates Qt's slider actions for HorzScroll. Jumps to either end of the bar, like anything
// else not listed, become Other.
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

// An absent text leaves the label as it stands, while a text that is present but empty blanks it.
// A missing label is skipped.
void SetStaticText(QLabel* label, const std::optional<std::string>& text) {
  if (label && text) label->setText(Latin1(*text));
}

}  // namespace

void TChartWindow::CreateReadout() {
  Readout = new TMouseWindow(Client(), "klgju");
}

// Returns the cached chart image and draws it again only when the key, the size or the pixel ratio
// has changed. The reference is to the member buffer, so the next redraw overwrites what it shows.
// The buffer is in device pixels: a client of 800 by 600 at a ratio of 1.5 gets 1200 by 900.
const QImage& TChartClient::Drawing(const std::vector<int64_t>& key) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const bool sameSize = drawing_.size() == pixels && drawing_.devicePixelRatio() == ratio;
  if (key == drawingKey_ && sameSize) return drawing_;
  // The buffer is kept from paint to paint: a new one of some megabytes
  // each time costs more than drawing the grid.
  if (!sameSize) {
    drawing_ = QImage(pixels, QImage::Format_RGB32);
    // With the ratio set, the painter takes logical coordinates, so the drawing code need not know
    // about screen scaling.
    drawing_.setDevicePixelRatio(ratio);
  }
  // A new QImage is uninitialised and a kept one still holds the last drawing, so both need the
  // fill.
  drawing_.fill(palette().color(QPalette::Base));
  QPainter painter(&drawing_);
  painter.setFont(font());
  TQtCanvas canvas(painter);
  // Besides drawing, this sets priceScale_ and places the readout strip; neither happens when the
  // cached image is returned.
  window_->DrawCharts(canvas);
  drawingKey_ = key;
  return drawing_;
}

void TChartClient::wheelEvent(QWheelEvent* event) {
  window_->Wheel(event->angleDelta(), event->pixelDelta(),
                 event->modifiers().testFlag(Qt::ControlModifier),
                 static_cast<int16_t>(event->position().toPoint().x()));
  // Accepting keeps Qt from passing the wheel on to the parent widget.
  event->accept();
}

void TChartClient::leaveEvent(QEvent*) {
  window_->HideCrosshair();
}

// The charts come from the cached image and the crosshair is painted over it, so a pointer move
// costs no chart redraw. A value that DrawScene comes to depend on must be added to the key, or
// the old image stays on screen.
void TChartWindow::Paint(QPainter& painter) {
  // Must run before the key is built, since it can pull XPos back into range and XPos is part of
  // the key.
  FitScrollRange();
  // Whatever a drawing depends on besides the series' contents; the
  // commands that change those call InvalidateCharts.
  const std::vector<int64_t> key = {
      DayWidth,
      Scroller.XPos,
      Scroller.XUnit,
      CompanyShown,
      MarketShown,
      ShowLabels,
      Globals().CompanySeries.Count(),
      MarketSeries.Count(),
      WindowRect().width(),
      WindowRect().height(),
      Client()->height(),
      Globals().NewestDate,  // the empty chart's hint
      static_cast<int64_t>(std::hash<std::string>()(HintNote)),
      static_cast<int64_t>(std::hash<std::string>()(Globals().DataDir)),
      periodChanged_,
      Globals().PeriodFrom,
      Globals().PeriodTo,
      static_cast<int64_t>(std::hash<std::string>()(Globals().SelectedCode))};
  painter.drawImage(0, 0, Client()->Drawing(key));
  // Comes after Drawing because the crosshair's price is worked out from the priceScale_ that a
  // redraw sets.
  PaintCrosshair(painter);
  SyncScrollBar();
}

// Gathers the window's state for the drawing code. The two series are passed by pointer and stay
// the window's, so a scene is for immediate use and not for keeping.
TChartScene TChartWindow::Scene() const {
  TChartScene scene;
  scene.Company = &Globals().CompanySeries;
  scene.CompanyShown = CompanyShown;
  scene.Market = &MarketSeries;
  scene.MarketShown = MarketShown;
  scene.GridPen = GridPen;
  scene.CompanyPricePen = CompanyPricePen;
  scene.MarketPen = MarketPen;
  scene.MarketVolumePen = MarketVolumePen;
  scene.Labels = ShowLabels;
  scene.NoDayFiles = Globals().NewestDate == 0;
  scene.DataDir = Globals().DataDir;
  scene.PeriodChanged = periodChanged_;
  scene.PeriodFrom = Globals().PeriodFrom;
  scene.PeriodTo = Globals().PeriodTo;
  scene.LastCode = Globals().SelectedCode;
  scene.HintNote = HintNote;
  scene.ClientHeight = Client() ? Client()->height() : 0;
  return scene;
}

// Draws into the rectangle it is given with the window's current zoom and scroll position, and
// changes no window state. The price scale is returned, and the caller decides whether to keep it.
TPriceScale TChartWindow::DrawChartsIn(ICanvas& canvas, const TWindowRect& rect,
                                       int clientHeight) const {
  TChartFrame frame = MakeChartFrame(rect);
  const TChartView view{DayWidth, Scroller.XPos, Scroller.XUnit};
  TChartScene scene = Scene();
  // Replaces the height Scene() took from the client, so that it fits the caller's rectangle.
  scene.ClientHeight = clientHeight;
  return DrawScene(canvas, frame, view, scene);
}

void TChartWindow::DrawCharts(ICanvas& canvas) {
  const TWindowRect rect = ToWindowRect(WindowRect());
  // Kept for CurrentCrosshair. While the cached image is reused the scale stays too, so the two
  // keep matching.
  priceScale_ = DrawChartsIn(canvas, rect, Client() ? Client()->height() : 0);
  const TReadoutPlace place = ReadoutPlace(MakeChartFrame(rect));
  if (Readout) Readout->ShowAt(place.X, place.Y);
}

void TChartWindow::FitScrollRange() {
  const int32_t dayCount = ZoomDayCount(Globals().CompanySeries.Count(), MarketSeries.Count());
  Scroller.XRange = ScrollRange(dayCount, ToWindowRect(WindowRect()).Width(), DayWidth);
  // A zoom, a resize or a shorter series can leave the position past the new end.
  if (Scroller.XPos > Scroller.XRange) Scroller.ScrollTo(Scroller.XRange);
}

// Works out the crosshair from the pointer and MouseDay, or gives an empty one when none is due.
// It stays out of a picture being taken.
TCrosshair TChartWindow::CurrentCrosshair() const {
  if (!ShowCrosshair || !pointerIn_ || takingPicture_ || !(CompanyShown || MarketShown)) return {};
  // Past the days there is nothing the readout could show.
  const int32_t days = std::max(Globals().CompanySeries.Count(), MarketSeries.Count());
  // Days count from 0, and the longer series sets the limit: with 250 company days and 300 market
  // days, 299 is the last one accepted.
  if (MouseDay < 0 || MouseDay >= days) return {};
  const TChartFrame frame = MakeChartFrame(ToWindowRect(WindowRect()));
  const TChartView view{DayWidth, Scroller.XPos, Scroller.XUnit};
  return CrosshairAt(frame, view, priceScale_, MouseDay, pointerY_,
                     static_cast<int16_t>(Client()->height()));
}

void TChartWindow::PaintCrosshair(QPainter& painter) {
  // Remembers what is on screen, so that MoveCrosshair and HideCrosshair know which area to
  // repaint.
  paintedCrosshair_ = CurrentCrosshair();
  if (!paintedCrosshair_.Shown) return;
  TQtCanvas canvas(painter);
  DrawCrosshair(canvas, MakeChartFrame(ToWindowRect(WindowRect())), paintedCrosshair_);
}

namespace {

QRect ToQRect(const TCrosshairArea& a) {
  // QRect's two-point constructor counts both corners as inside, hence the - 1: Left 10 and Right
  // 11 give a width of one pixel.
  return QRect(QPoint(a.Left, a.Top), QPoint(a.Right - 1, a.Bottom - 1));
}

// Repaints what a crosshair covers: its line and its price.
void UpdateCrosshairArea(QWidget* client, const TChartFrame& frame, const TCrosshair& c) {
  if (!c.Shown) return;
  client->update(ToQRect(LineArea(c)));
  if (!c.PriceShown) return;
  client->update(ToQRect(PriceArea(frame, c, client->fontMetrics().height())));
}

}  // namespace

// Relies on MouseDay being current, so TrackMouse goes first, as in FollowPointer.
void TChartWindow::MoveCrosshair(int16_t x, int16_t y) {
  pointerIn_ = true;
  pointerX_ = x;
  pointerY_ = y;
  const TCrosshair next = CurrentCrosshair();
  const TCrosshair& last = paintedCrosshair_;
  // Moves that change neither the day's line nor the price label end here without a repaint.
  if (next.Shown == last.Shown && next.X == last.X && next.PriceShown == last.PriceShown &&
      next.PriceY == last.PriceY && next.PriceText == last.PriceText)
    return;
  const TChartFrame frame = MakeChartFrame(ToWindowRect(WindowRect()));
  // The old area is repainted to erase the crosshair and the new one to show it. update() only
  // schedules the paint, so paintedCrosshair_ still holds the old one here.
  UpdateCrosshairArea(Client(), frame, last);
  UpdateCrosshairArea(Client(), frame, next);
}

// Called after the chart has moved under a resting pointer: first the day and its readout, then
// the crosshair, which needs that day.
void TChartWindow::FollowPointer() {
  if (!pointerIn_) return;
  TrackMouse(pointerX_);
  MoveCrosshair(pointerX_, pointerY_);
}

void TChartWindow::HideCrosshair() {
  // Cleared before the repaint, which then finds no crosshair to draw. The readout keeps its last
  // day.
  pointerIn_ = false;
  UpdateCrosshairArea(Client(), MakeChartFrame(ToWindowRect(WindowRect())), paintedCrosshair_);
}

namespace {

TChartKey ChartKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return TChartKey::DayLeft;
    case Qt::Key_Right:
      return TChartKey::DayRight;
    case Qt::Key_PageUp:
      return TChartKey::PageLeft;
    case Qt::Key_PageDown:
      return TChartKey::PageRight;
    case Qt::Key_Home:
      return TChartKey::First;
    case Qt::Key_End:
      return TChartKey::Last;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // + without Shift
      return TChartKey::ZoomIn;
    case Qt::Key_Minus:
    // The minus key with Shift held, on common layouts.
    case Qt::Key_Underscore:
      return TChartKey::ZoomOut;
    default:
      return TChartKey::None;
  }
}

}  // namespace

// Returns true for a chart key even when the chart could not move further, so that keyPressEvent
// does not hand it on to QMainWindow.
bool TChartWindow::ChartKey(int key, Qt::KeyboardModifiers modifiers) {
  // Shift is let through, because + needs it on many keyboards.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const TChartKey chartKey = ChartKeyOf(key);
  const int16_t width = ToWindowRect(WindowRect()).Width();
  switch (chartKey) {
    case TChartKey::None:
      return false;
    case TChartKey::ZoomIn:
      // The keyboard has no pointer position to zoom at, so the middle of the window serves: 400
      // for a width of 800.
      ZoomIn(static_cast<int16_t>(width / 2));
      break;
    case TChartKey::ZoomOut:
      ZoomOut();
      break;
    default:
      // The range may date from before the last change of data or size, and the scroll is limited
      // by it.
      FitScrollRange();
      if (ScrollForKey(chartKey, Scroller, width, DayWidth)) InvalidateCharts();
      break;
  }
  FollowPointer();
  return true;
}

void TChartWindow::keyPressEvent(QKeyEvent* event) {
  if (ChartKey(event->key(), event->modifiers())) {
    TraceFlush();
    event->accept();
  } else {
    QMainWindow::keyPressEvent(event);
  }
}

void TChartWindow::Wheel(QPoint angle, QPoint pixels, bool ctrl, int16_t x) {
  const TWheelStep step = wheel_.Add(angle.x(), angle.y(), pixels.x(), pixels.y(), DayWidth, ctrl);
  // The sign of Zooms picks the loop: 2 zooms in twice at the pointer, -2 skips this loop and
  // zooms out twice in the next, and 0 runs neither.
  for (int32_t i = 0; i < step.Zooms; ++i) ZoomIn(x);
  for (int32_t i = 0; i > step.Zooms; --i) ZoomOut();
  if (step.Days != 0) {
    FitScrollRange();
    if (Scroller.ScrollBy(step.Days)) InvalidateCharts();
  }
  FollowPointer();
  if (step.Zooms != 0) TraceFlush();
}

void TChartWindow::SyncScrollBar() {
  QScrollBar* bar = HorzScrollBar();
  if (!bar) return;
  // The range goes first, because Qt clamps setValue to the range in force.
  bar->setRange(0, Scroller.XRange);
  bar->setSingleStep(Scroller.XLine);
  // The thumb's size shows the days in view; the scroller, not the bar,
  // decides how far a page click moves (HorzScroll).
  const int16_t width = ToWindowRect(WindowRect()).Width();
  // A width of 800 with days 5 wide gives 160. Days wider than the window would give 0, which is
  // raised to 1, and a zero DayWidth never reaches the division.
  bar->setPageStep(std::max(1, DayWidth > 0 ? width / DayWidth : 1));
  bar->setValue(Scroller.XPos);
}

// Fills the strip for MouseDay, which the caller must have set; the x position is not used.
void TChartWindow::UpdateReadout(int) {
  const TReadout readout =
      ComposeReadout(MouseDay, MarketShown, MarketSeries, Globals().CompanySeries);
  ReadoutDate = readout.ReadoutDate;
  // Without a new number the previous one stays. Both members are updated even when there is no
  // strip to show them.
  if (readout.ReadoutNumber) ReadoutNumber = *readout.ReadoutNumber;
  if (!Readout) return;
  SetStaticText(Readout->MarketStatic, readout.Market);
  SetStaticText(Readout->OpenStatic, readout.Open);
  SetStaticText(Readout->CloseStatic, readout.Close);
  SetStaticText(Readout->ChangeStatic, readout.Change);
  SetStaticText(Readout->VolumeStatic, readout.Volume);
  SetStaticText(Readout->DayStatic, readout.Day);
  SetStaticText(Readout->DateStatic, readout.Date);
}

// For when the figures changed but the pointer did not: unlike TrackMouse it fills the strip even
// if the day is the same. With the pointer outside, the strip is emptied.
void TChartWindow::RefillReadout() {
  if (!pointerIn_) return ClearReadout();
  MouseDay = DayUnderPointer(pointerX_, DayWidth, Scroller.XPos);
  UpdateReadout(pointerX_);
  MoveCrosshair(pointerX_, pointerY_);
}

void TChartWindow::ClearReadout() {
  ClearCompanyReadout();
  ReadoutDate = 0;
  if (!Readout) return;
  Readout->MarketStatic->setText("");
  Readout->DayStatic->setText("");
  Readout->DateStatic->setText("Date:");
}

// Leaves the market figure, the day and the date alone, as they can still hold when only the
// company's series goes.
void TChartWindow::ClearCompanyReadout() {
  if (!Readout) return;
  const TReadout cleared = ClearedCompanyReadout();
  SetStaticText(Readout->OpenStatic, cleared.Open);
  SetStaticText(Readout->CloseStatic, cleared.Close);
  SetStaticText(Readout->ChangeStatic, cleared.Change);
  SetStaticText(Readout->VolumeStatic, cleared.Volume);
}

void TChartWindow::ZoomIn(int16_t x) {
  // Turns away a zoom that arrives while another is changing DayWidth and the scroller.
  if (ZoomBusy) return;
  ZoomBusy = true;
  const int32_t dayCount = ZoomDayCount(Globals().CompanySeries.Count(), MarketSeries.Count());
  ZoomInAt(DayWidth, Scroller, ToWindowRect(WindowRect()).Width(), x, dayCount);
  InvalidateCharts();
  ZoomBusy = false;
  // Another day is under the pointer now.
  FollowPointer();
}

void TChartWindow::ButtonUp() {}

void TChartWindow::ZoomOut() {
  const int32_t dayCount = ZoomDayCount(Globals().CompanySeries.Count(), MarketSeries.Count());
  // With no days charted there is nothing to zoom out of, and the width stays as it is.
  if (ZoomBusy || dayCount == 0) return;
  ZoomBusy = true;
  ZoomOutOf(DayWidth, Scroller, ToWindowRect(WindowRect()).Width(), dayCount);
  InvalidateCharts();
  ZoomBusy = false;
  FollowPointer();
}

void TChartWindow::TrackMouse(int16_t x) {
  pointerIn_ = true;
  // Stored before the early return below, so that FollowPointer and RefillReadout have the latest
  // position even when the day is unchanged.
  pointerX_ = x;
  const int32_t day = DayUnderPointer(x, DayWidth, Scroller.XPos);
  if (day == MouseDay) return;
  MouseDay = day;
  UpdateReadout(x);
}

void TChartWindow::HorzScroll(int action) {
  QScrollBar* bar = HorzScrollBar();
  // The slider position matters for a dragged thumb; without a bar it counts as 0.
  Scroller.HandleScrollRequest(ToScrollRequest(action), bar ? bar->sliderPosition() : 0);
  // The scroller, not the bar, decides where the thumb goes.
  if (bar) bar->setSliderPosition(Scroller.XPos);
  InvalidateCharts();
}
