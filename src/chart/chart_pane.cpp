#include "chart/chart_pane.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "chart/chart_layout.h"
#include "chart/column_readout.h"
#include "chart/kept_view.h"
#include "chart/mouse_window.h"
#include "chart/qt_canvas.h"
#include "chart/readout_text.h"
#include "chart/zoom.h"
#include "platform/latin1.h"
#include "platform/trace.h"

namespace {

// The strip's code without the blanks it is padded with.
std::string CodeOf(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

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
    case Qt::Key_Underscore:
      return TChartKey::ZoomOut;
    default:
      return TChartKey::None;
  }
}

void SetStaticText(QLabel* label, const std::optional<std::string>& text) {
  if (label && text) label->setText(Latin1(*text));
}

QRect ToQRect(const TCrosshairArea& a) {
  return QRect(QPoint(a.Left, a.Top), QPoint(a.Right - 1, a.Bottom - 1));
}

// Repaints what a crosshair covers: its line and its price.
void UpdateCrosshairArea(QWidget* area, const TChartFrame& frame, const TCrosshair& c) {
  if (!c.Shown) return;
  area->update(ToQRect(LineArea(c)));
  if (!c.PriceShown) return;
  area->update(ToQRect(PriceArea(frame, c, area->fontMetrics().height())));
}

bool SameCrosshair(const TCrosshair& a, const TCrosshair& b) {
  return a.Shown == b.Shown && a.X == b.X && a.PriceShown == b.PriceShown && a.PriceY == b.PriceY &&
         a.PriceText == b.PriceText;
}

}  // namespace

// The drawing area: paints through the pane and hands it the mouse and keys.
class TChartPane::TArea : public QWidget {
 public:
  explicit TArea(TChartPane* pane) : QWidget(pane), pane_(pane) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The charts are drawn on paper white whatever the desktop's palette:
    // their documented colours (dark red, black, purple, a dark grey grid)
    // are made for a light ground, and a dark scheme keeps them legible so.
    // The paint covers every pixel, so Qt need not clear first.
    QPalette paper = palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
      paper.setColor(role, Qt::white);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
      paper.setColor(role, Qt::black);
    setPalette(paper);
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    pane_->Paint(painter);
  }
  void resizeEvent(QResizeEvent*) override { pane_->Relayout(); }
  void mousePressEvent(QMouseEvent* event) override {
    const auto x = static_cast<int16_t>(event->position().toPoint().x());
    if (event->button() == Qt::LeftButton) pane_->ZoomIn(x);
    if (event->button() == Qt::RightButton) pane_->ZoomOut();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    pane_->TrackMouse(static_cast<int16_t>(at.x()));
    pane_->MoveCrosshair(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
  }
  void leaveEvent(QEvent*) override { pane_->HideCrosshair(); }
  void wheelEvent(QWheelEvent* event) override {
    pane_->Wheel(event->angleDelta(), event->pixelDelta(),
                 event->modifiers().testFlag(Qt::ControlModifier),
                 static_cast<int16_t>(event->position().toPoint().x()));
    event->accept();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (pane_->ChartKey(event->key(), event->modifiers())) {
      TraceFlush();
      event->accept();
    } else {
      QWidget::keyPressEvent(event);
    }
  }

 private:
  TChartPane* pane_;
};

TChartPane::TChartPane(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  area_ = new TArea(this);
  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  // The keys go to the chart, whatever was clicked last.
  scrollBar_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(area_, 1);
  layout->addWidget(scrollBar_);
  connect(scrollBar_, &QScrollBar::actionTriggered, this,
          [this](int action) { HorzScroll(action); });
  strip_ = new TMouseWindow(area_, "klgju");
  // The layout derives from the main window's outer size.
  window()->installEventFilter(this);
}

TChartPane::~TChartPane() = default;

bool TChartPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::Resize) Relayout();
  return QWidget::eventFilter(watched, event);
}

QRect TChartPane::WindowRect() const {
  return window()->frameGeometry();
}

void TChartPane::SetScene(const TChartScene& scene) {
  scene_ = scene;
  Relayout();
  area_->update();
}

void TChartPane::Refresh() {
  ++generation_;
  Relayout();
  area_->update();
}

int32_t TChartPane::DayCount() const {
  return ZoomDayCount(scene_.Company ? scene_.Company->Count() : 0,
                      scene_.Market ? scene_.Market->Count() : 0);
}

void TChartPane::Relayout() {
  const TWindowRect rect = ToWindowRect(WindowRect());
  scroller_.XRange = ScrollRange(ColumnCount(DayCount(), days_), rect.Width(), dayWidth_);
  if (scroller_.XPos > scroller_.XRange) scroller_.ScrollTo(scroller_.XRange);
  const TChartFrame frame = MakeChartFrame(rect);
  priceScale_ = CompanyPriceScale(frame, View(), FullScene(), area_->fontMetrics().height());
  // The strip stays hidden until the charts are first shown.
  const TReadoutPlace place = ReadoutPlace(frame);
  if (isVisible()) {
    strip_->ShowAt(place.X, place.Y);
  } else {
    strip_->move(place.X, place.Y);
  }
  SyncScrollBar();
  // Back in the views of a day a cell the strip is the documented one.
  if (days_ <= 1) strip_->SetNote("", "");
}

void TChartPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Relayout();
}

void TChartPane::SyncScrollBar() {
  scrollBar_->setRange(0, scroller_.XRange);
  scrollBar_->setSingleStep(scroller_.XLine);
  // The thumb's size shows the days in view; the scroller, not the bar,
  // decides how far a page click moves (HorzScroll).
  const int16_t width = ToWindowRect(WindowRect()).Width();
  scrollBar_->setPageStep(std::max(1, dayWidth_ > 0 ? width / dayWidth_ : 1));
  scrollBar_->setValue(scroller_.XPos);
}

TChartScene TChartPane::FullScene() const {
  TChartScene scene = scene_;
  scene.GridPen = {1, {70, 70, 70}};
  scene.CompanyPricePen = {2, {128, 0, 0}};
  scene.MarketPen = {2, {0, 0, 0}};
  scene.MarketVolumePen = {1, {128, 0, 128}};
  scene.Labels = labels_;
  scene.LogPrices = logPrices_;
  scene.PriceStyle = priceStyle_;
  scene.ClientHeight = area_->height();
  if (days_ > 1) {
    scene.CompanyColumns = ColumnsOf(companyColumns_, scene_.Company);
    scene.MarketColumns = ColumnsOf(marketColumns_, scene_.Market);
    if (priceStyle_ != TPriceStyle::CloseLine)
      scene.CompanyBarColumns = ColumnsOf(companyBarColumns_, scene_.Company, true);
  }
  scene.Overlays = overlays_;
  if (overlays_.Any()) {
    overlayFigures_.Update(overlays_, scene_.Company, scene_.Market, generation_);
    scene.OverlayFigures = &overlayFigures_;
    scene.CompanyCode = CodeOf(strip_->CodeText);
  }
  return scene;
}

const TColumnSummary* TChartPane::ColumnsOf(TKeptSummary& kept, const TSeries* series,
                                            bool bars) const {
  if (!series) return nullptr;
  if (!kept.Built || kept.Series != series || kept.Generation != generation_ ||
      kept.Summary.DayCount() != series->Count()) {
    if (bars) {
      kept.Summary.Build(BarDayRanges(*series, scene_.CompanyHighLow));
    } else {
      kept.Summary.Build(*series);
    }
    kept.Series = series;
    kept.Generation = generation_;
    kept.Built = true;
  }
  return &kept.Summary;
}

TChartPane::TDrawingKey TChartPane::DrawingKey() const {
  const TWindowRect rect = ToWindowRect(WindowRect());
  TDrawingKey key;
  key.View = View();
  key.Width = rect.Width();
  key.WindowHeight = rect.Height();
  key.Height = area_->height();
  key.Ratio = area_->devicePixelRatioF();
  key.Pixels = (QSizeF(area_->size()) * key.Ratio).toSize();
  key.CompanyShown = scene_.CompanyShown;
  key.MarketShown = scene_.MarketShown;
  key.Labels = labels_;
  key.Smooth = smooth_;
  key.LogPrices = logPrices_;
  key.PriceStyle = priceStyle_;
  key.CompanyHighLow = scene_.CompanyHighLow;
  key.Overlays = overlays_;
  if (overlays_.Any()) key.Code = CodeOf(strip_->CodeText);
  key.Company = scene_.Company;
  key.Market = scene_.Market;
  key.CompanyCount = scene_.Company ? scene_.Company->Count() : 0;
  key.MarketCount = scene_.Market ? scene_.Market->Count() : 0;
  key.NoDayFiles = scene_.NoDayFiles;
  key.PeriodChanged = scene_.PeriodChanged;
  key.PeriodFrom = scene_.PeriodFrom;
  key.PeriodTo = scene_.PeriodTo;
  key.DataDir = scene_.DataDir;
  key.LastCode = scene_.LastCode;
  key.HintNote = scene_.HintNote;
  key.Generation = generation_;
  return key;
}

TPriceScale TChartPane::DrawChartsIn(ICanvas& canvas, const TWindowRect& rect, int height) const {
  TChartFrame frame = MakeChartFrame(rect);
  TChartScene scene = FullScene();
  scene.ClientHeight = height;
  return DrawScene(canvas, frame, View(), scene);
}

TPriceScale TChartPane::DrawCharts(ICanvas& canvas) const {
  return DrawChartsIn(canvas, ToWindowRect(WindowRect()), area_->height());
}

void TChartPane::Paint(QPainter& painter) {
  // The kept drawing is the one thing a paint may renew: drawing the charts
  // again only when what they depend on has changed.
  const TDrawingKey key = DrawingKey();
  if (!drawn_ || key != drawnKey_) {
    // The buffer is kept from paint to paint: a new one of some megabytes
    // each time costs more than drawing the grid.
    if (drawing_.size() != key.Pixels || drawing_.devicePixelRatio() != key.Ratio) {
      drawing_ = QImage(key.Pixels, QImage::Format_RGB32);
      drawing_.setDevicePixelRatio(key.Ratio);
    }
    // Paper white, as the area's palette has it, also where a style sheet
    // would paint the area otherwise.
    drawing_.fill(Qt::white);
    QPainter drawing(&drawing_);
    drawing.setFont(area_->font());
    TQtCanvas canvas(drawing);
    canvas.SetSmoothLines(smooth_);
    DrawCharts(canvas);
    drawnKey_ = key;
    drawn_ = true;
  }
  painter.drawImage(0, 0, drawing_);
  paintedCrosshair_ = CurrentCrosshair();
  if (!paintedCrosshair_.Shown) return;
  TQtCanvas canvas(painter);
  DrawCrosshair(canvas, MakeChartFrame(ToWindowRect(WindowRect())), paintedCrosshair_);
}

TCrosshair TChartPane::CurrentCrosshair() const {
  if (!crosshairShown_ || !pointerIn_ || takingPicture_ ||
      !(scene_.CompanyShown || scene_.MarketShown))
    return {};
  // Past the days there is nothing the readout could show.
  const int32_t days = std::max(scene_.Company ? scene_.Company->Count() : 0,
                                scene_.Market ? scene_.Market->Count() : 0);
  if (mouseDay_ < 0 || mouseDay_ >= days) return {};
  return CrosshairAt(MakeChartFrame(ToWindowRect(WindowRect())), View(), priceScale_, mouseDay_,
                     pointerY_, static_cast<int16_t>(area_->height()));
}

void TChartPane::MoveCrosshair(int16_t x, int16_t y) {
  pointerIn_ = true;
  pointerX_ = x;
  pointerY_ = y;
  const TCrosshair next = CurrentCrosshair();
  if (SameCrosshair(next, paintedCrosshair_)) return;
  const TChartFrame frame = MakeChartFrame(ToWindowRect(WindowRect()));
  UpdateCrosshairArea(area_, frame, paintedCrosshair_);
  UpdateCrosshairArea(area_, frame, next);
}

void TChartPane::HideCrosshair() {
  pointerIn_ = false;
  UpdateCrosshairArea(area_, MakeChartFrame(ToWindowRect(WindowRect())), paintedCrosshair_);
}

void TChartPane::FollowPointer() {
  if (!pointerIn_) return;
  TrackMouse(pointerX_);
  MoveCrosshair(pointerX_, pointerY_);
}

bool TChartPane::ChartKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const TChartKey chartKey = ChartKeyOf(key);
  const int16_t width = ToWindowRect(WindowRect()).Width();
  switch (chartKey) {
    case TChartKey::None:
      return false;
    case TChartKey::ZoomIn:
      ZoomIn(static_cast<int16_t>(width / 2));
      return true;
    case TChartKey::ZoomOut:
      ZoomOut();
      return true;
    default:
      if (ScrollForKey(chartKey, scroller_, width, dayWidth_)) {
        Relayout();
        area_->update();
      }
      FollowPointer();
      return true;
  }
}

void TChartPane::Wheel(QPoint angle, QPoint pixels, bool ctrl, int16_t x) {
  const TWheelStep step = wheel_.Add(angle.x(), angle.y(), pixels.x(), pixels.y(), dayWidth_, ctrl);
  for (int32_t i = 0; i < step.Zooms; ++i) ZoomIn(x);
  for (int32_t i = 0; i > step.Zooms; --i) ZoomOut();
  if (step.Days != 0 && scroller_.ScrollBy(step.Days)) {
    Relayout();
    area_->update();
  }
  FollowPointer();
  if (step.Zooms != 0) TraceFlush();
}

void TChartPane::ZoomIn(int16_t x) {
  if (zoomBusy_) return;
  zoomBusy_ = true;
  if (days_ > 1) {
    ZoomInColumns(days_, scroller_, ToWindowRect(WindowRect()).Width(), x, DayCount());
  } else {
    ZoomInAt(dayWidth_, scroller_, ToWindowRect(WindowRect()).Width(), x, DayCount());
  }
  Relayout();
  area_->update();
  zoomBusy_ = false;
  // Another day is under the pointer now.
  FollowPointer();
}

void TChartPane::ZoomOut() {
  const int32_t dayCount = DayCount();
  if (zoomBusy_ || dayCount == 0) return;
  zoomBusy_ = true;
  const int16_t width = ToWindowRect(WindowRect()).Width();
  // At one day a pixel with more days than pixels the documented zoom has
  // no narrower cell to give: the columns of several days take over.
  if (days_ > 1 || (dayWidth_ == 1 && dayCount > width)) {
    ZoomOutColumns(days_, scroller_, width, dayCount);
  } else {
    ZoomOutOf(dayWidth_, scroller_, width, dayCount);
  }
  Relayout();
  area_->update();
  zoomBusy_ = false;
  FollowPointer();
}

int32_t TChartPane::DayShownAt(int16_t x) const {
  return ShownDayOfColumn(ViewDayUnderPointer(x, View(), DayCount()), View(),
                          scene_.CompanyShown ? scene_.Company : nullptr,
                          scene_.MarketShown ? scene_.Market : nullptr);
}

void TChartPane::TrackMouse(int16_t x) {
  pointerIn_ = true;
  pointerX_ = x;
  const int32_t day = DayShownAt(x);
  if (day == mouseDay_) return;
  mouseDay_ = day;
  UpdateReadout();
}

void TChartPane::HorzScroll(int action) {
  scroller_.HandleScrollRequest(ToScrollRequest(action), scrollBar_->sliderPosition());
  // The scroller, not the bar, decides where the thumb goes.
  scrollBar_->setSliderPosition(scroller_.XPos);
  Relayout();
  area_->update();
}

void TChartPane::ShowWholePeriod() {
  const int32_t dayCount = DayCount();
  if (zoomBusy_ || dayCount == 0) return;
  const TWholePeriod whole = WholePeriodView(dayCount, ToWindowRect(WindowRect()).Width());
  dayWidth_ = whole.DayWidth;
  days_ = whole.Days;
  scroller_.XUnit = dayWidth_;
  scroller_.XPage = 5;
  Relayout();
  scroller_.ScrollTo(0);
  Relayout();
  area_->update();
  FollowPointer();
}

void TChartPane::ShowNewChart(int16_t dayWidth) {
  dayWidth_ = dayWidth;
  days_ = 1;
  FitNewChart(dayWidth_, scroller_, ToWindowRect(WindowRect()).Width(), DayCount());
  Relayout();
  area_->update();
}

void TChartPane::SetDayWidth(int16_t dayWidth) {
  dayWidth_ = std::max<int16_t>(dayWidth, 1);
  days_ = 1;
  Relayout();
  area_->update();
}

void TChartPane::ScrollTo(int32_t position) {
  // The range as the days and the window now give it.
  Relayout();
  scroller_.ScrollTo(position);
  Relayout();
  area_->update();
}

TChartViewState TChartPane::ViewState() const {
  // A column view is kept as one day a pixel from its first day: the
  // documented views are what a session restores.
  if (days_ > 1) return {1, scroller_.XPos * days_, labels_, crosshairShown_};
  return {dayWidth_, scroller_.XPos, labels_, crosshairShown_};
}

int32_t TChartPane::NewestDateInView(const TSeries& series) const {
  const int16_t width = ToWindowRect(WindowRect()).Width();
  if (days_ <= 1) return NewestDayInView(series, scroller_.XPos, width, dayWidth_);
  // The newest day of the last column in view.
  const int32_t newest = static_cast<int32_t>(
      std::min<int64_t>((static_cast<int64_t>(scroller_.XPos) + width) * days_, series.Count()));
  return NewestDayInView(series, newest - 1, 1, 1);
}

void TChartPane::SetViewState(const TChartViewState& state) {
  dayWidth_ = std::max<int16_t>(state.DayWidth, 1);
  days_ = 1;
  scroller_.XUnit = dayWidth_;
  labels_ = state.Labels;
  crosshairShown_ = state.Crosshair;
  ScrollTo(state.Position);
}

void TChartPane::SetLabelsShown(bool shown) {
  labels_ = shown;
  area_->update();
}

void TChartPane::SetCrosshairShown(bool shown) {
  crosshairShown_ = shown;
  area_->update();
}

void TChartPane::SetSmoothLines(bool smooth) {
  smooth_ = smooth;
  area_->update();
}

void TChartPane::SetLogPrices(bool log) {
  logPrices_ = log;
  // The pointer's price is read through the new mapping.
  Relayout();
  area_->update();
}

const THighLowSeries* TChartPane::HighLowShown() const {
  if (priceStyle_ == TPriceStyle::CloseLine) return nullptr;
  static const THighLowSeries kNoBars;
  return scene_.CompanyHighLow ? scene_.CompanyHighLow : &kNoBars;
}

void TChartPane::SetPriceStyle(TPriceStyle style) {
  priceStyle_ = style;
  strip_->SetHighLowShown(style != TPriceStyle::CloseLine);
  // The bar styles span the highs and lows: another scale, and the strip
  // shows them or not.
  Relayout();
  area_->update();
  if (pointerIn_) UpdateReadout();
}

void TChartPane::SetOverlays(const TOverlays& overlays) {
  overlays_ = overlays;
  // The averages may widen the price scale the pointer's price is read with.
  Relayout();
  area_->update();
}

void TChartPane::UpdateReadout() {
  // Over an empty chart (a period change took both charts away) the strip
  // shows no day: the series still held are of the old period.
  if (!scene_.CompanyShown && !scene_.MarketShown) return;
  static const TSeries kNone{1, 1};
  const TReadout readout =
      ComposeReadout(mouseDay_, scene_.MarketShown, scene_.Market ? *scene_.Market : kNone,
                     scene_.Company ? *scene_.Company : kNone, HighLowShown());
  readoutDate_ = readout.ReadoutDate;
  if (readout.ReadoutNumber) readoutNumber_ = *readout.ReadoutNumber;
  SetStaticText(strip_->MarketStatic, readout.Market);
  SetStaticText(strip_->OpenStatic, readout.Open);
  SetStaticText(strip_->CloseStatic, readout.Close);
  SetStaticText(strip_->ChangeStatic, readout.Change);
  SetStaticText(strip_->VolumeStatic, readout.Volume);
  SetStaticText(strip_->DayStatic, readout.Day);
  SetStaticText(strip_->DateStatic, readout.Date);
  SetStaticText(strip_->HighStatic, readout.High);
  SetStaticText(strip_->LowStatic, readout.Low);
  ShowColumnNote();
}

void TChartPane::ShowColumnNote() {
  const TSeries* dated =
      scene_.Company && scene_.Company->Count() != 0 ? scene_.Company : scene_.Market;
  std::optional<TColumnNote> note;
  if (dated && readoutDate_ != 0) note = ColumnNote(mouseDay_, View(), *dated);
  strip_->SetNote(note ? note->Head : "", note ? note->Span : "");
}

void TChartPane::RefillReadout() {
  if (!pointerIn_) return ClearReadout();
  mouseDay_ = DayShownAt(pointerX_);
  UpdateReadout();
  MoveCrosshair(pointerX_, pointerY_);
}

void TChartPane::ClearReadout() {
  ClearCompanyReadout();
  readoutDate_ = 0;
  strip_->SetNote("", "");
  strip_->MarketStatic->setText("");
  strip_->DayStatic->setText("");
  strip_->DateStatic->setText("Date:");
}

void TChartPane::ClearCompanyReadout() {
  const TReadout cleared = ClearedCompanyReadout();
  SetStaticText(strip_->OpenStatic, cleared.Open);
  SetStaticText(strip_->CloseStatic, cleared.Close);
  SetStaticText(strip_->ChangeStatic, cleared.Change);
  SetStaticText(strip_->VolumeStatic, cleared.Volume);
  SetStaticText(strip_->HighStatic, cleared.High);
  SetStaticText(strip_->LowStatic, cleared.Low);
}

void TChartPane::SetCode(const std::string& code) {
  strip_->CodeText = code;
  strip_->update();
}

QPixmap TChartPane::Picture() {
  takingPicture_ = true;
  QPixmap picture = area_->grab();
  takingPicture_ = false;
  return picture;
}

void TChartPane::PaintPage(QPainter& painter, const QRect& page, const std::string& header) const {
  // The page is laid out in screen pixels at the window's width and scaled
  // once to the page. The font is given in pixels too: one in points would
  // be sized by the page's own resolution and then scaled again.
  const int16_t width = ToWindowRect(WindowRect()).Width();
  if (width <= 0 || page.isEmpty()) return;
  const qreal scale = qreal(page.width()) / width;
  const int height = static_cast<int>(page.height() / scale);
  QFont font = area_->font();
  font.setPixelSize(QFontInfo(area_->font()).pixelSize());
  painter.save();
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  painter.setClipRect(QRect(0, 0, width, height));
  painter.fillRect(QRect(0, 0, width, height), Qt::white);
  painter.setFont(font);
  const TPageLayout layout =
      PageLayout(width, height, QFontMetrics(font, painter.device()).height());
  {
    TQtCanvas canvas(painter);
    canvas.SetTextColor({0, 0, 0});
    canvas.TextOut(2, 2, header);
  }
  painter.translate(0, layout.ChartTop);
  {
    TQtCanvas canvas(painter);
    canvas.SetSmoothLines(smooth_);
    DrawChartsIn(canvas, layout.Window, layout.ChartHeight);
  }
  const TReadoutPlace place = ReadoutPlace(MakeChartFrame(layout.Window));
  painter.translate(place.X, place.Y);
  PaintStrip(painter);
  painter.restore();
}

void TChartPane::PaintStrip(QPainter& painter) const {
  painter.setPen(QColor(160, 160, 160));
  // A column view's note and a bar style's High and Low widen the strip.
  const bool documented = strip_->NoteHead()->isHidden() && !strip_->HighLowShown();
  const int width = documented ? TMouseWindow::kWidth : strip_->width();
  // On paper white, as the strip covers the charts on the screen: no grid
  // line runs through its texts.
  painter.fillRect(QRect(0, 0, width, TMouseWindow::kHeight), Qt::white);
  painter.drawRect(QRect(0, 0, width - 1, TMouseWindow::kHeight - 1));
  // In pixels, as the page's other text: a font in points would be sized by
  // the page's own resolution and then scaled again.
  QFont font = strip_->font();
  font.setPixelSize(QFontInfo(strip_->font()).pixelSize());
  painter.setFont(font);
  TQtCanvas canvas(painter);
  PaintReadoutLabels(canvas, strip_->CodeText, strip_->Layout());
  canvas.SetTextColor({0, 0, 0});
  for (const QLabel* label : strip_->findChildren<QLabel*>())
    if (!label->isHidden())
      canvas.TextOut(static_cast<int16_t>(label->x()), static_cast<int16_t>(label->y()),
                     label->text().toLatin1().toStdString());
}
