#include "chart/mouse_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "chart/chart_scene.h"
#include "chart/qt_canvas.h"
#include "chart/readout_text.h"
#include "platform/latin1.h"

TMouseWindow::TMouseWindow(QWidget* parent, const QString& title) : QFrame(parent) {
  setObjectName("MouseWindow");
  setWindowTitle(title);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  // The strip's background is the window colour, as the chart's.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMouseTracking(true);
  // Two rows of 15 pixels each.
  QFont small = font();
  small.setPixelSize(12);
  setFont(small);
  setGeometry(1, 100, 610, 10);
  hide();

  MarketStatic = AddStatic(kMarketId, "", 545, 15, 50, 15);
  DayStatic = AddStatic(kDayId, "", 0, 0, 70, 15);
  DateStatic = AddStatic(kDateId, "Date:", 0, 15, 80, 15);
  OpenStatic = AddStatic(kOpenId, "", 150, 15, 60, 15);
  CloseStatic = AddStatic(kCloseId, "", 230, 15, 60, 15);
  // The change and volume fields are as wide as the room up to the next
  // field, to hold "- 12.5 %" and a volume of millions.
  ChangeStatic = AddStatic(kChangeId, "", 330, 15, 75, 15);
  VolumeStatic = AddStatic(kVolumeId, "", 410, 15, 130, 15);
}

QLabel* TMouseWindow::AddStatic(int id, const char* text, int x, int y, int width, int height) {
  auto* label = new QLabel(Latin1(text), this);
  label->setProperty("controlId", id);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  // Positions are in the strip's client area, inside its border.
  label->setGeometry(x + frameWidth(), y + frameWidth(), width, height);
  return label;
}

QLabel* TMouseWindow::Static(int id) const {
  for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->property("controlId").toInt() == id) return label;
  return nullptr;
}

// The chart's labels keep clear of the strip by these sizes.
static_assert(TMouseWindow::kWidth == kReadoutWidth && TMouseWindow::kHeight == kReadoutHeight);

void TMouseWindow::ShowAt(int x, int y) {
  show();
  setGeometry(x, y, kWidth, kHeight);
  update();
}

void TMouseWindow::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.translate(contentsRect().topLeft());
  TQtCanvas canvas(painter);
  PaintReadoutLabels(canvas, CodeText);
}

void TMouseWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
}
void TMouseWindow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}
void TMouseWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
}
