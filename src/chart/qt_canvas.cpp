#include "chart/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "chart/legible_colour.h"
#include "platform/latin1.h"

namespace {
QColor ToQColor(const TColor& c) {
  return QColor(c.Red, c.Green, c.Blue);
}
}  // namespace

TQtCanvas::TQtCanvas(QPainter& painter) : painter_(painter), pen_(painter.pen()) {
  painter_.setBackground(Qt::white);
}

TQtCanvas::TQtCanvas(QPainter& painter, const QColor& ground) : TQtCanvas(painter) {
  painter_.setBackground(ground);
  adapt_ = true;
  ground_ = {static_cast<uint8_t>(ground.red()), static_cast<uint8_t>(ground.green()),
             static_cast<uint8_t>(ground.blue())};
}

TQtCanvas::~TQtCanvas() {
  Flush();
}

void TQtCanvas::SelectPen(const TPen& pen) {
  Flush();
  pen_ = QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void TQtCanvas::MoveTo(int16_t x, int16_t y) {
  current_ = QPoint(x, y);
}

void TQtCanvas::LineTo(int16_t x, int16_t y) {
  const QPoint to(x, y);
  segments_.append(QLine(current_, to));
  current_ = to;
}

void TQtCanvas::SetTextColor(const TColor& color) {
  textColor_ = ToQColor(adapt_ ? LegibleOn(color, ground_) : color);
}

void TQtCanvas::TextOut(int16_t x, int16_t y, std::string_view text) {
  Flush();
  painter_.setPen(textColor_);
  painter_.setBackgroundMode(Qt::OpaqueMode);
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), Latin1(text));
  painter_.setBackgroundMode(Qt::TransparentMode);
}

void TQtCanvas::TextOutWithin(int16_t x, int16_t y, std::string_view text, int16_t maxWidth) {
  const int width = TextWidth(text);
  if (width <= maxWidth || width <= 0) return TextOut(x, y, text);
  Flush();
  painter_.save();
  painter_.translate(x, y);
  painter_.scale(static_cast<qreal>(maxWidth) / width, 1.0);
  painter_.setPen(textColor_);
  painter_.setBackgroundMode(Qt::OpaqueMode);
  painter_.drawText(0, painter_.fontMetrics().ascent(), Latin1(text));
  painter_.restore();
}

int16_t TQtCanvas::TextWidth(std::string_view text) {
  return static_cast<int16_t>(painter_.fontMetrics().horizontalAdvance(Latin1(text)));
}

int16_t TQtCanvas::TextHeight() {
  return static_cast<int16_t>(painter_.fontMetrics().height());
}

void TQtCanvas::Flush() {
  if (segments_.isEmpty()) return;
  painter_.setPen(pen_);
  painter_.drawLines(segments_);
  segments_.clear();
}
