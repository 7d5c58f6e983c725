#include "chart/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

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

void TQtCanvas::SetSmoothLines(bool smooth) {
  Flush();
  smooth_ = smooth;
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

bool TQtCanvas::FillsAsRectangles() const {
  // The rule of which pixels a squared-off aliased pen covers holds at one
  // logical pixel to one device pixel and for the charts' pens of up to two
  // pixels (Qt clips a wider one a pixel short at the device's edge); scaled
  // (a high-density screen, a printed page) or smoothed, Qt's own stroking
  // decides.
  return pen_.width() <= 2 && painter_.deviceTransform().type() == QTransform::TxNone &&
         !painter_.testRenderHint(QPainter::Antialiasing) && pen_.style() == Qt::SolidLine &&
         pen_.capStyle() == Qt::SquareCap && pen_.brush().style() == Qt::SolidPattern &&
         pen_.widthF() == pen_.width();
}

void TQtCanvas::DrawPlain(QVector<QLine>& lines) {
  if (lines.isEmpty()) return;
  if (!FillsAsRectangles()) return painter_.drawLines(lines);
  // A level or upright segment of an aliased pen w pixels wide covers the
  // rectangle between its ends, squared off w / 2 pixels up and left and
  // (w - 1) / 2 down and right: filled, it costs a fraction of Qt's
  // stroking of a two-pixel pen (most of a column view's segments, and the
  // grid's).
  const int w = pen_.width();
  const int before = w / 2, after = (w - 1) / 2;
  QVector<QRect> rects;
  qsizetype slanted = 0;
  for (const QLine& l : std::as_const(lines)) {
    if (l.dx() != 0 && l.dy() != 0) {
      lines[slanted++] = l;
      continue;
    }
    const QPoint low(std::min(l.x1(), l.x2()) - before, std::min(l.y1(), l.y2()) - before);
    const QPoint high(std::max(l.x1(), l.x2()) + after, std::max(l.y1(), l.y2()) + after);
    rects.append(QRect(low, high));
  }
  lines.resize(slanted);
  if (!lines.isEmpty()) painter_.drawLines(lines);
  if (rects.isEmpty()) return;
  const QBrush brush = pen_.brush();
  for (const QRect& r : std::as_const(rects)) painter_.fillRect(r, brush);
}

void TQtCanvas::Flush() {
  if (segments_.isEmpty()) return;
  painter_.setPen(pen_);
  if (!smooth_) {
    DrawPlain(segments_);
    segments_.clear();
    return;
  }
  // Device pixels per logical pixel: the device's ratio and any scaling of
  // the painter (a printed page).
  const qreal scale = painter_.deviceTransform().m11();
  // Only a slanted segment at least two device pixels across has a stair
  // step to smooth. Level and upright ones fill whole pixels either way, and
  // one a pixel across (a day a pixel) has a single step; drawn plainly they
  // cost several times less (a day-a-pixel volume line: 1.6 ms instead of
  // 3.4) and land on the same pixels.
  QVector<QLine> slanted;
  qsizetype plain = 0;
  for (const QLine& l : std::as_const(segments_)) {
    if (l.dy() != 0 && std::abs(l.dx()) * scale >= 2) {
      slanted.append(l);
    } else {
      segments_[plain++] = l;
    }
  }
  segments_.resize(plain);
  DrawPlain(segments_);
  if (!slanted.isEmpty()) {
    const long devicePixels = std::lround(pen_.widthF() * scale);
    const qreal shift = scale > 0 && devicePixels % 2 == 1 ? 0.5 / scale : 0;
    const bool wasSmooth = painter_.testRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.translate(shift, shift);
    painter_.drawLines(slanted);
    painter_.translate(-shift, -shift);
    painter_.setRenderHint(QPainter::Antialiasing, wasSmooth);
  }
  segments_.clear();
}
