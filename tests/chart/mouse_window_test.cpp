// The readout strip on real widgets, offscreen: its fields under other
// fonts, palettes and widths.
#include "chart/mouse_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include "chart/legible_colour.h"

namespace {

// The strip placed at (1, 1) of a shown parent of the given width, under an
// application palette and font set for the test alone.
class StripTest : public testing::Test {
 protected:
  // QApplication's palette and font are process-wide, so what one test sets would carry into the
  // next. This runs before the fixture's members are destroyed, while the strip and its parent
  // still exist.
  void TearDown() override {
    QApplication::setPalette(savedPalette_);
    QApplication::setFont(savedFont_);
  }
  // Call this after changing the application's palette or font, as the tests do, so that the strip
  // is built under them. The reference is to the widget strip_ owns; a second call would destroy
  // it.
  TMouseWindow& Place(int parentWidth) {
    // The strip's parent is the chart area, paper white whatever the palette.
    QPalette paper = parent_.palette();
    paper.setColor(QPalette::Base, Qt::white);
    parent_.setPalette(paper);
    parent_.resize(parentWidth, 300);
    parent_.show();
    strip_ = std::make_unique<TMouseWindow>(&parent_, "klgju");
    strip_->ShowAt(1, 1);
    return *strip_;
  }
  // Left to right as on the strip; the first test pairs this order with its list of x offsets by
  // index.
  std::vector<QLabel*> Values() const {
    return {strip_->DateStatic,   strip_->OpenStatic,   strip_->CloseStatic,
            strip_->ChangeStatic, strip_->VolumeStatic, strip_->MarketStatic};
  }

  // Read when the fixture is constructed, before the test body can change either.
  QPalette savedPalette_ = QApplication::palette();
  QFont savedFont_ = QApplication::font();
  QWidget parent_;
  // Declared after parent_ so that it is destroyed first and leaves the parent's child list. The
  // other way round, the parent would delete the strip and this pointer would delete it again.
  std::unique_ptr<TMouseWindow> strip_;
};

TEST_F(StripTest, AtTheDocumentedSizesTheFieldsStandWhereTheyAlwaysHave) {
  TMouseWindow& strip = Place(1000);
  EXPECT_EQ(strip.size(), QSize(635, 32));
  const QPoint inside = strip.contentsRect().topLeft();
  const std::vector<int> xs = {0, 150, 230, 330, 410, 545};
  const std::vector<QLabel*> values = Values();
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(values[i]->pos(), inside + QPoint(xs[i], 15)) << i;
}

TEST_F(StripTest, ALargerFontWidensTheFieldsSoThatSixDigitPricesAreNotCut) {
  QFont large = QApplication::font();
  large.setPointSize(16);
  QApplication::setFont(large);
  TMouseWindow& strip = Place(2000);
  strip.OpenStatic->setText("123456.789");
  EXPECT_GE(strip.OpenStatic->width(), strip.OpenStatic->sizeHint().width());
  const std::vector<QLabel*> values = Values();
  for (QLabel* value : values) {
    EXPECT_TRUE(strip.contentsRect().contains(value->geometry()));
    for (QLabel* other : values)
      EXPECT_TRUE(other == value || !other->geometry().intersects(value->geometry()));
  }
}

TEST_F(StripTest, ANarrowWindowKeepsEveryFieldInASecondBand) {
  TMouseWindow& strip = Place(420);
  // QRect::right() is the last column inside, so a parent 420 wide ends at 419.
  EXPECT_LE(strip.geometry().right(), 419);
  EXPECT_GT(strip.height(), 32);
  EXPECT_EQ(strip.Layout().Bands, 2);
  strip.MarketStatic->setText("+ 2.4 %");
  EXPECT_TRUE(strip.contentsRect().contains(strip.MarketStatic->geometry()));
  EXPECT_TRUE(strip.MarketStatic->isVisibleTo(&strip));
}

TEST_F(StripTest, OnADarkPaletteTheLabelsStandOutWithoutWhiteBoxes) {
  QPalette dark = QApplication::palette();
  dark.setColor(QPalette::Base, QColor(35, 38, 41));
  dark.setColor(QPalette::Window, QColor(35, 38, 41));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  TMouseWindow& strip = Place(1000);
  const QImage image = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TColor ground{35, 38, 41};
  // Place gives the parent a white Base, so a label filled from its parent's palette instead of
  // the application's would show up here as white pixels.
  int white = 0, legible = 0;
  for (int y = 2; y < 16; ++y)
    for (int x = 2; x < image.width() - 2; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == Qt::white) ++white;
      const TColor pixel{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                         static_cast<uint8_t>(c.blue())};
      // Blended glyph edges may fall short of the contrast; a count of the pixels that reach it is
      // enough.
      if (Contrast(pixel, ground) >= kLegibleContrast) ++legible;
    }
  EXPECT_EQ(white, 0) << "white boxes behind the labels";
  EXPECT_GT(legible, 100) << "the labels are not legible";
}

}  // namespace
