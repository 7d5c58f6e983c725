// ICanvas on a QPainter. Consecutive line-tos are gathered into one polyline
// (drawn when the pen moves, changes or text is drawn, and at the end), so a
// wide pen gets proper joins and a long line costs one draw call.
#pragma once

#include <QColor>
#include <QPen>
#include <QPoint>
#include <QPolygon>

#include "platform/canvas.h"

class QPainter;

class TQtCanvas : public ICanvas {
 public:
  explicit TQtCanvas(QPainter& painter);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  void SelectPen(const TPen& pen) override;
  void MoveTo(int16_t x, int16_t y) override;
  void LineTo(int16_t x, int16_t y) override;
  void SetTextColor(const TColor& color) override;
  // Text is drawn with its top at y, as the platform placed it.
  void TextOut(int16_t x, int16_t y, std::string_view text) override;

 private:
  void Flush();

  QPainter& painter_;
  QPen pen_;
  QColor textColor_{Qt::black};
  QPoint current_;
  QPolygon path_;
};
