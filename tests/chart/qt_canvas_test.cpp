// The canvas on QPainter, into an image.
#include "chart/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

TEST(QtCanvas, LinesFollowTheirPenAndAMoveDrawsNothing) {
  QImage image(100, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    canvas.SelectPen({2, {128, 0, 0}});
    canvas.MoveTo(10, 10);
    canvas.LineTo(30, 10);
    canvas.MoveTo(50, 10);
    canvas.LineTo(70, 10);
    canvas.SelectPen({1, {128, 0, 128}});
    canvas.LineTo(70, 30);
    canvas.SetTextColor({0, 0, 255});
    canvas.TextOut(80, 0, "I");
  }
  EXPECT_EQ(image.pixel(20, 10), qRgb(128, 0, 0));
  EXPECT_EQ(image.pixel(40, 10), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(60, 10), qRgb(128, 0, 0));
  EXPECT_EQ(image.pixel(70, 25), qRgb(128, 0, 128));
  // Text hangs below its y, in its own colour (edges antialiased).
  bool blue = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 80; x < 90; ++x) {
      const QRgb p = image.pixel(x, y);
      blue = blue || (qBlue(p) > 200 && qRed(p) < 100 && qGreen(p) < 100);
    }
  EXPECT_TRUE(blue);
}

// A line drawn into a white image of this device pixel ratio; with
// `slantedToo` in one batch with a slanted line far from it, as a chart
// line's level runs are.
QImage Drawn(qreal ratio, bool smooth, const TPen& pen, QPoint from, QPoint to,
             bool slantedToo = false) {
  QImage image(QSize(100, 40) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQtCanvas canvas(painter);
  canvas.SetSmoothLines(smooth);
  canvas.SelectPen(pen);
  canvas.MoveTo(static_cast<int16_t>(from.x()), static_cast<int16_t>(from.y()));
  canvas.LineTo(static_cast<int16_t>(to.x()), static_cast<int16_t>(to.y()));
  if (slantedToo) {
    canvas.MoveTo(80, 0);
    canvas.LineTo(99, 8);
  }
  canvas.SelectPen(pen);  // draws what it gathered
  return image;
}

TEST(QtCanvas, SmoothLinesAreCrispAlongThePixelsAtEveryRatio) {
  struct Case {
    qreal ratio;
    int width;
  };
  const QRgb red = qRgb(128, 0, 0);
  for (const Case c : {Case{1, 1}, Case{1, 2}, Case{2, 1}, Case{2, 2}, Case{3, 1}}) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", width " << c.width);
    // A level line and an upright one fill whole device pixels: its width
    // of them in the pen's colour, the rest white, nothing half-toned;
    // alone (the grid) or beside a slanted line (a chart line's flat days).
    for (const auto& [from, to] :
         {std::pair{QPoint(10, 20), QPoint(75, 20)}, std::pair{QPoint(50, 5), QPoint(50, 35)}}) {
      for (const bool slantedToo : {false, true}) {
        SCOPED_TRACE(slantedToo ? "beside a slanted line" : "alone");
        const QImage image = Drawn(c.ratio, true, {c.width, {128, 0, 0}}, from, to, slantedToo);
        const bool level = from.y() == to.y();
        int full = 0;
        for (int k = 0; k < (level ? image.height() : image.width()) && k < 75 * c.ratio; ++k) {
          const QRgb p = level ? image.pixel(static_cast<int>(40 * c.ratio), k)
                               : image.pixel(k, static_cast<int>(20 * c.ratio));
          EXPECT_TRUE(p == red || p == qRgb(255, 255, 255)) << k << ": " << std::hex << p;
          full += p == red;
        }
        EXPECT_EQ(full, static_cast<int>(c.width * c.ratio));
      }
    }
    // A slanted line is antialiased: half-toned pixels along its edges,
    // none without smoothing.
    auto halfToned = [](const QImage& image) {
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          count += p != qRgb(255, 255, 255) && p != qRgb(128, 0, 0);
        }
      return count;
    };
    EXPECT_GT(halfToned(Drawn(c.ratio, true, {c.width, {128, 0, 0}}, {10, 5}, {90, 30})), 0);
    EXPECT_EQ(halfToned(Drawn(c.ratio, false, {c.width, {128, 0, 0}}, {10, 5}, {90, 30})), 0);
  }
}

// Level and upright segments of the charts' pens are filled as rectangles
// rather than stroked: pixel for pixel what Qt's stroking of the same pen
// gives, in every direction and length, at the image's edges and past them,
// among slanted segments, with smoothing on and off. (A wider pen is left to
// Qt, which clips it a pixel short at an edge.)
TEST(QtCanvas, LevelAndUprightSegmentsCoverWhatThePenStrokes) {
  const std::vector<QLine> segments = {{20, 10, 20, 30},    {25, 30, 25, 10},     {30, 15, 45, 15},
                                       {45, 20, 30, 20},    {50, 5, 50, 5},       {55, 5, 55, 6},
                                       {0, 0, 0, 39},       {99, 3, 99, 35},      {-5, 38, 120, 38},
                                       {60, -300, 60, 300}, {70, 25, 71, 10},     {75, 10, 95, 30},
                                       {71, 10, 71, 25},    {-30000, 2, 30000, 2}};
  for (const int width : {0, 1, 2, 3}) {
    for (const bool smooth : {false, true}) {
      SCOPED_TRACE(testing::Message() << "width " << width << (smooth ? ", smooth" : ""));
      const QPen pen(QColor(128, 0, 0), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
      QImage stroked(100, 40, QImage::Format_RGB32), filled = stroked;
      stroked.fill(Qt::white);
      filled.fill(Qt::white);
      {
        QPainter painter(&stroked);
        painter.setPen(pen);
        for (const QLine& l : segments) {
          // Smooth, only the slanted segments more than a pixel across are
          // antialiased; each of those is drawn alone so the rest stay sharp.
          const bool slanted = l.dx() != 0 && l.dy() != 0 && std::abs(l.dx()) >= 2;
          painter.setRenderHint(QPainter::Antialiasing, smooth && slanted);
          const qreal shift = smooth && slanted && width % 2 == 1 ? 0.5 : 0;
          painter.translate(shift, shift);
          painter.drawLine(l);
          painter.translate(-shift, -shift);
        }
      }
      {
        QPainter painter(&filled);
        TQtCanvas canvas(painter);
        canvas.SetSmoothLines(smooth);
        canvas.SelectPen({width, {128, 0, 0}});
        for (const QLine& l : segments) {
          canvas.MoveTo(static_cast<int16_t>(l.x1()), static_cast<int16_t>(l.y1()));
          canvas.LineTo(static_cast<int16_t>(l.x2()), static_cast<int16_t>(l.y2()));
        }
      }
      int differing = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) differing += stroked.pixel(x, y) != filled.pixel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
