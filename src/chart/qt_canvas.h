// ICanvas on a QPainter. Line segments are gathered and drawn in one call when
// the pen changes, text is drawn, or the canvas ends: a chart line of a
// thousand days then costs one draw call. They are drawn as separate
// segments with square ends, not as one polyline: Qt strokes a wide polyline
// several times slower, and at two pixels the ends look the same. Text is
// drawn on a box of the background colour (white, the charts' colour), so a
// label stays legible over the grid and the lines.
//
// Smooth lines are antialiased where that shows: slanted segments at least
// two device pixels across. A line whose width is an odd number of device
// pixels is then moved by half a device pixel, so that its level and
// upright stretches fill whole pixels, as the plain drawing does, instead
// of two half-toned rows: crisp at every device pixel ratio.
#pragma once

#include <QColor>
#include <QLine>
#include <QPen>
#include <QPoint>
#include <QVector>

#include "platform/canvas.h"

class QPainter;

class TQtCanvas : public ICanvas {
 public:
  explicit TQtCanvas(QPainter& painter);
  // A canvas on another ground than the charts' white (the readout strip on
  // the desktop's palette): text boxes take that colour, and a text colour
  // that would not stand out from it is made legible (chart/legible_colour).
  TQtCanvas(QPainter& painter, const QColor& ground);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  void SelectPen(const TPen& pen) override;
  void MoveTo(int16_t x, int16_t y) override;
  void LineTo(int16_t x, int16_t y) override;
  void SetTextColor(const TColor& color) override;
  // Text is drawn with its top at y, as the platform placed it.
  void TextOut(int16_t x, int16_t y, std::string_view text) override;
  void TextOutWithin(int16_t x, int16_t y, std::string_view text, int16_t maxWidth) override;
  int16_t TextWidth(std::string_view text) override;
  int16_t TextHeight() override;

  // Antialiased lines from here on (off at first).
  void SetSmoothLines(bool smooth);

 private:
  void Flush();
  // Draws these segments aliased; may reorder and shorten the list.
  void DrawPlain(QVector<QLine>& lines);
  bool FillsAsRectangles() const;

  QPainter& painter_;
  bool smooth_ = false;
  QPen pen_;
  QColor textColor_{Qt::black};
  bool adapt_ = false;
  TColor ground_{255, 255, 255};
  QPoint current_;
  QVector<QLine> segments_;
};
