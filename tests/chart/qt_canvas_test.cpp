// The canvas on QPainter, into an image.
#include "chart/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

}  // namespace
