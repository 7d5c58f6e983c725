// The upper chart's price commands on the real main window, offscreen.
#include <gtest/gtest.h>

#include <poppler/qt6/poppler-qt6.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "chart/mouse_window.h"
#include "chart/readout_text.h"
#include "support/temp_dir.h"

namespace {

class ChartPriceTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TChartWindow>(globals);
    // 120 days climbing tenfold, from 1 to 10 dollars, each opening a
    // little below its close (rising candles) or above it (falling ones).
    int32_t date = 19970303;
    for (int i = 0; i < 120; ++i) {
      const long double close = std::round(1000 * std::pow(10.0L, i / 119.0L));
      const long double open = close * (i % 3 == 0 ? 1.02L : 0.98L);
      window->Company.Series.Insert(std::make_shared<TDayPoint>(open, close, 1000 + i, date));
      window->Company.HighLow.push_back(
          {static_cast<int32_t>(close * 1.03L), static_cast<int32_t>(close * 0.97L)});
      date = date % 100 >= 28 ? (date / 100 + 1) * 100 + 1 : date + 1;
    }
    window->Company.Shown = true;
    window->InvalidateCharts();
    window->Chart()->SetDayWidth(5);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override { window.reset(); }

  QImage Drawn() const {
    return window->Chart()->Picture().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Pixels of exactly this colour in the upper chart.
  int CountInUpperChart(const QImage& image, QRgb colour) const {
    const int bottom = 2 * (window->Chart()->WindowRect().height() / 5);
    int count = 0;
    for (int y = 0; y < std::min(bottom, image.height()); ++y)
      for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) | 0xFF000000) == colour;
    return count;
  }

  TTempDir dir;
  TCurrentDirGuard inside{dir.Path()};
  TGlobals globals;
  std::unique_ptr<TChartWindow> window;
};

TEST_F(ChartPriceTest, LogarithmicPricesRedrawsTheUpperChartAndTheSessionKeepsIt) {
  const QImage linear = Drawn();
  QAction* log = window->CommandAction(TChartWindow::kCmLogPrices);
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->isCheckable());
  EXPECT_FALSE(log->isChecked());
  log->trigger();
  EXPECT_TRUE(window->Chart()->LogPrices());
  QApplication::processEvents();
  EXPECT_NE(Drawn(), linear);
  log->trigger();
  EXPECT_FALSE(window->Chart()->LogPrices());
  QApplication::processEvents();
  EXPECT_EQ(Drawn(), linear);

  // A session that kept the log scale brings it back, menu check included,
  // and takes it up again from the window.
  TSessionRead read;
  read.Session.LogPrices = true;
  TSessionKeeper keeper(*window, read, false);
  EXPECT_TRUE(window->Chart()->LogPrices());
  EXPECT_TRUE(log->isChecked());
  EXPECT_TRUE(keeper.Current().LogPrices);
  log->trigger();
  EXPECT_FALSE(keeper.Current().LogPrices);
}

TEST_F(ChartPriceTest, ThePriceStylesAreOneOfThreeAndBarsBringHighAndLowIntoTheStrip) {
  // The strip is part of the picture: it shows day 60 throughout.
  QTest::mouseMove(window->Chart()->Area(), QPoint(60 * 5 + 2, 100));
  QApplication::processEvents();
  const QImage line = Drawn();
  QAction* closeLine = window->CommandAction(TChartWindow::kCmCloseLine);
  QAction* bars = window->CommandAction(TChartWindow::kCmOhlcBars);
  QAction* candles = window->CommandAction(TChartWindow::kCmCandles);
  ASSERT_TRUE(closeLine && bars && candles);
  EXPECT_TRUE(closeLine->isChecked());
  TMouseWindow& strip = *window->Chart()->Strip();
  EXPECT_TRUE(strip.HighStatic->isHidden());
  const QSize documented = strip.size();

  // Days of 5 pixels: wide enough for bars and candles.
  bars->trigger();
  EXPECT_EQ(window->Chart()->PriceStyle(), TPriceStyle::OhlcBars);
  EXPECT_TRUE(bars->isChecked());
  EXPECT_FALSE(closeLine->isChecked());
  QApplication::processEvents();
  const QImage ohlc = Drawn();
  EXPECT_NE(ohlc, line);
  EXPECT_EQ(CountInUpperChart(ohlc, qRgb(0, 128, 0)), 0);
  EXPECT_FALSE(strip.HighStatic->isHidden());
  EXPECT_GT(strip.width(), documented.width());
  // The pointer over day 60 shows its high and low.
  const TDayPoint& day = window->Company.Series.At(window->Chart()->MouseDay());
  const THighLow& range = window->Company.HighLow[static_cast<size_t>(window->Chart()->MouseDay())];
  EXPECT_EQ(strip.HighStatic->text().toStdString(), DollarText(range.High));
  EXPECT_EQ(strip.LowStatic->text().toStdString(), DollarText(range.Low));
  EXPECT_EQ(strip.CloseStatic->text().toStdString(), DollarText(day.R2));

  candles->trigger();
  EXPECT_EQ(window->Chart()->PriceStyle(), TPriceStyle::Candles);
  QApplication::processEvents();
  const QImage candled = Drawn();
  EXPECT_GT(CountInUpperChart(candled, qRgb(0, 128, 0)), 200);
  EXPECT_GT(CountInUpperChart(candled, qRgb(192, 0, 0)), 200);

  // Back to the close line: the documented drawing and strip again.
  closeLine->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Drawn(), line);
  EXPECT_TRUE(strip.HighStatic->isHidden());
  EXPECT_EQ(strip.size(), documented);

  // The session keeps the style and gives it back, menu check included.
  TSessionRead read;
  read.Session.PriceStyle = 2;
  TSessionKeeper keeper(*window, read, false);
  EXPECT_EQ(window->Chart()->PriceStyle(), TPriceStyle::Candles);
  EXPECT_TRUE(candles->isChecked());
  bars->trigger();
  EXPECT_EQ(keeper.Current().PriceStyle, 1);
}

// The printed page's strip, read as a PDF reader reads its text: each
// label and value at the height of the page's other text (a font sized in
// points on a 1200-dpi page comes out ten times too big), High and Low
// between Open and Close.
TEST_F(ChartPriceTest, ThePrintedStripHasItsHighAndLowAtTheSizeOfThePagesText) {
  window->Company.Code = "ABC";
  window->Chart()->SetPriceStyle(TPriceStyle::OhlcBars);
  QTest::mouseMove(window->Chart()->Area(), QPoint(60 * 5 + 2, 100));
  QApplication::processEvents();
  const std::string path = dir.Path() + "/page.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  ASSERT_TRUE(window->PrintTo(printer));

  std::unique_ptr<Poppler::Document> document(
      Poppler::Document::load(QString::fromStdString(path)));
  ASSERT_TRUE(document && document->numPages() == 1);
  std::unique_ptr<Poppler::Page> page(document->page(0));
  // The first box that starts with each word (a word run into the next
  // one still counts).
  std::map<std::string, QRectF> boxes;
  const std::vector<std::string> words = {"ABC", "Open:", "High:", "Low:", "Close:"};
  for (const std::unique_ptr<Poppler::TextBox>& box : page->textList())
    for (const std::string& word : words)
      if (box->text().startsWith(QString::fromStdString(word)))
        boxes.emplace(word, box->boundingBox());
  for (const std::string& word : words) ASSERT_TRUE(boxes.count(word)) << word;
  const double header = boxes["ABC"].height();
  for (const char* word : {"Open:", "High:", "Low:", "Close:"}) {
    EXPECT_LT(boxes[word].height(), 2 * header) << word;
    EXPECT_GT(boxes[word].height(), 0.5 * header) << word;
  }
  EXPECT_LT(boxes["Open:"].left(), boxes["High:"].left());
  EXPECT_LT(boxes["High:"].left(), boxes["Low:"].left());
  EXPECT_LT(boxes["Low:"].left(), boxes["Close:"].left());
}

}  // namespace
