// The chart display on the real main window, offscreen.
#include <gtest/gtest.h>

#include <poppler/qt6/poppler-qt6.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "chart/mouse_window.h"
#include "chart/qt_canvas.h"
#include "chart/readout_text.h"
#include "dialogs/average_lengths_dialog.h"
#include "platform/trace.h"
#include "support/modal_driver.h"
#include "support/recording_canvas.h"
#include "support/recording_trace.h"
#include "support/temp_dir.h"

namespace {

using Calls = std::vector<std::string>;

void Fill(TCollection<TDayPoint>& series, int days, long double (*r1)(int), long double (*r2)(int),
          long double (*r3)(int)) {
  int32_t date = 19970303;
  for (int i = 0; i < days; ++i) {
    series.Insert(std::make_shared<TDayPoint>(r1(i), r2(i), r3(i), date));
    date = date % 100 >= 28 ? (date / 100 + 1) * 100 + 1 : date + 1;  // dates only need to exist
  }
}

class ChartViewTest : public testing::Test {
 protected:
  void SetUp() override { window = std::make_unique<TChartWindow>(globals); }
  void TearDown() override { window.reset(); }

  // 200 days: a company close between 1 and 2 dollars, a market index about
  // 2000 and a mean volume swinging between 50000 and 150000.
  void LoadSeries() {
    Fill(
        window->Company.Series, 200, [](int i) -> long double { return 1500 + i; },
        [](int i) -> long double { return 1500 + 500 * std::sin(i / 15.0); },
        [](int) -> long double { return 1000; });
    Fill(
        window->MarketSeries, 200, [](int i) -> long double { return std::sin(i / 7.0); },
        [](int i) -> long double { return 2000 + 100 * std::cos(i / 20.0); },
        [](int i) -> long double { return 100000 + 50000 * std::sin(i / 5.0); });
    window->Company.Shown = window->MarketShown = true;
    window->InvalidateCharts();
    window->Chart()->SetDayWidth(4);
    window->UpdateChartCommands();
  }

  TTempDir dir;
  TCurrentDirGuard inside{dir.Path()};
  TGlobals globals;
  std::unique_ptr<TChartWindow> window;
};

// Gives the window this outer size, frame included.
void SetOuterSize(QWidget& window, int width, int height) {
  window.setGeometry(0, 0, width, height);
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  window.resize(width - frame.width(), height - frame.height());
}

// Pixels of exactly this colour in rows [top, bottom) of the image.
int CountColour(const QImage& image, QRgb colour, int top, int bottom) {
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
  return count;
}

TEST_F(ChartViewTest, PaintShowsEachLineInItsBandWithTheGridAndTheStrip) {
  LoadSeries();
  window->show();
  QApplication::processEvents();
  const QImage image =
      window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int band = window->Chart()->WindowRect().height() / 5;
  const int companyBaseline = 2 * band - 5;
  const int marketBaseline = 4 * band + band / 4 + 10;
  const int stripBottom = band * 5 / 2 - 49 + TMouseWindow::kHeight;
  ASSERT_GT(image.height(), marketBaseline);

  const QRgb darkRed = qRgb(128, 0, 0), black = qRgb(0, 0, 0), purple = qRgb(128, 0, 128);
  const QRgb grey = qRgb(70, 70, 70);
  // The company close: only in the upper chart (the strip's red labels lie below it).
  EXPECT_GT(CountColour(image, darkRed, companyBaseline - 2 * band, companyBaseline + 2), 300);
  EXPECT_EQ(CountColour(image, darkRed, stripBottom, image.height()), 0);
  // The market index over the mean volume: only in the lower chart.
  EXPECT_GT(CountColour(image, black, stripBottom + 1, marketBaseline + 2), 300);
  EXPECT_GT(CountColour(image, purple, stripBottom + 1, marketBaseline + 2), 150);
  EXPECT_EQ(CountColour(image, purple, 0, marketBaseline - 2 * band - 1), 0);
  EXPECT_EQ(CountColour(image, black, 0, companyBaseline + 2), 0);
  // The grid over the whole client area.
  EXPECT_GT(CountColour(image, grey, 0, companyBaseline), 1000);
  EXPECT_GT(CountColour(image, grey, marketBaseline, image.height()), 100);

  EXPECT_TRUE(window->Chart()->Strip()->isVisible());
  EXPECT_EQ(window->Chart()->Strip()->geometry(),
            QRect(1, band * 5 / 2 - 49, TMouseWindow::kWidth, TMouseWindow::kHeight));
  // The paint brought the scroll bar up to date: it ends where day 199 is
  // at the right edge, and its thumb spans the days in view.
  const int across = window->Chart()->WindowRect().width() / 4;
  EXPECT_EQ(window->Chart()->ScrollBar()->maximum(), std::max(0, 200 - across));
  EXPECT_EQ(window->Chart()->ScrollBar()->pageStep(), across);
}

TEST_F(ChartViewTest, LinesAreSmoothUntilSmoothLinesIsSwitchedOff) {
  LoadSeries();
  window->show();
  QApplication::processEvents();
  // Inside the upper chart, away from the scales at its edges: the grid,
  // the company's line and, with smoothing, the half tones along its edges.
  auto halfTones = [&] {
    const QImage image =
        window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int band = window->Chart()->WindowRect().height() / 5;
    int count = 0;
    for (int y = 20; y < 2 * band - 25; ++y)
      for (int x = 100; x < image.width() - 100; ++x) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        count += p != (qRgb(255, 255, 255) & 0xFFFFFF) && p != (qRgb(70, 70, 70) & 0xFFFFFF) &&
                 p != (qRgb(128, 0, 0) & 0xFFFFFF);
      }
    return count;
  };
  EXPECT_TRUE(window->Chart()->SmoothLines());
  EXPECT_GT(halfTones(), 100);
  QAction* smooth = window->CommandAction(TChartWindow::kCmSmoothLines);
  ASSERT_NE(smooth, nullptr);
  EXPECT_TRUE(smooth->isChecked());
  smooth->trigger();
  EXPECT_FALSE(window->Chart()->SmoothLines());
  QApplication::processEvents();
  EXPECT_EQ(halfTones(), 0);
}

TEST_F(ChartViewTest, DrawChartsDrawsGridCompanyThenMarketFromTheOuterRectangle) {
  LoadSeries();
  window->show();
  window->setWindowState(Qt::WindowNoState);
  SetOuterSize(*window, 648, 488);
  QApplication::processEvents();
  ASSERT_EQ(window->Chart()->WindowRect().size(), QSize(648, 488));
  // The documented drawing: the scales add pens of their own.
  window->Chart()->SetLabelsShown(false);
  TRecordingCanvas canvas;
  window->Chart()->DrawCharts(canvas);
  std::vector<std::size_t> pens;
  for (std::size_t i = 0; i < canvas.Calls.size(); ++i)
    if (canvas.Calls[i].rfind("pen ", 0) == 0) pens.push_back(i);
  ASSERT_EQ(pens.size(), 4u);
  EXPECT_EQ(canvas.Calls[pens[0]], "pen 1 70,70,70");
  EXPECT_EQ(canvas.Calls[pens[1]], "pen 2 128,0,0");
  EXPECT_EQ(canvas.Calls[pens[2]], "pen 1 128,0,128");
  EXPECT_EQ(canvas.Calls[pens[3]], "pen 2 0,0,0");
  EXPECT_EQ(canvas.Calls[1], "move 0,0");
  EXPECT_EQ(canvas.Calls[2], "line 648,0");
  // Each line starts at day 0 and stays within its band (company baseline
  // 189, market 422, each 194 pixels high).
  EXPECT_EQ(canvas.Calls[pens[1] + 1].substr(0, 7), "move 0,");
  for (std::size_t i = pens[1] + 1; i < canvas.Calls.size(); ++i) {
    if (i == pens[2] || i == pens[3]) continue;
    if (canvas.Calls[i].rfind("move ", 0) != 0 && canvas.Calls[i].rfind("line ", 0) != 0) continue;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(canvas.Calls[i].c_str() + 5, "%d,%d", &x, &y), 2) << canvas.Calls[i];
    const int baseline = i < pens[2] ? 189 : 422;
    EXPECT_TRUE(y <= baseline && y >= baseline - 194) << canvas.Calls[i];
  }
  EXPECT_FALSE(window->Chart()->Strip()->isHidden());
  EXPECT_EQ(window->Chart()->Strip()->geometry(), QRect(1, 193, 635, 32));

  // Not shown means not drawn, whatever the series hold.
  window->Company.Shown = false;
  window->InvalidateCharts();
  TRecordingCanvas marketOnly;
  window->Chart()->DrawCharts(marketOnly);
  EXPECT_EQ(std::count(marketOnly.Calls.begin(), marketOnly.Calls.end(), "pen 2 128,0,0"), 0);
}

TEST_F(ChartViewTest, TheStripIsHiddenUntilPlacedAndHoldsItsSevenStatics) {
  TMouseWindow* strip = window->Chart()->Strip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->parentWidget(), window->Chart()->Area());
  EXPECT_EQ(strip->objectName(), "MouseWindow");
  EXPECT_EQ(strip->windowTitle(), "klgju");
  EXPECT_TRUE(strip->isHidden());
  EXPECT_EQ(strip->CodeText, "   ");
  struct Static {
    int id;
    QLabel* field;
    const char* text;
    QRect rect;
  };
  const Static statics[] = {
      {240, strip->MarketStatic, "", {545, 15, 50, 15}},
      {246, strip->DayStatic, "", {0, 0, 70, 15}},
      {245, strip->DateStatic, "Date:", {0, 15, 80, 15}},
      {241, strip->OpenStatic, "", {150, 15, 60, 15}},
      {242, strip->CloseStatic, "", {230, 15, 60, 15}},
      {243, strip->ChangeStatic, "", {330, 15, 75, 15}},  // wider, to hold their texts
      {244, strip->VolumeStatic, "", {410, 15, 130, 15}},
  };
  const QPoint inside = strip->contentsRect().topLeft();
  for (const Static& s : statics) {
    SCOPED_TRACE(s.id);
    ASSERT_EQ(strip->Static(s.id), s.field);
    EXPECT_EQ(s.field->text(), s.text);
    EXPECT_EQ(s.field->geometry(), s.rect.translated(inside));
  }

  strip->ShowAt(1, 50);
  EXPECT_FALSE(strip->isHidden());
  EXPECT_EQ(strip->geometry(), QRect(1, 50, 635, 32));
  const QImage image = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The painted first row: "Close:" dark red, "Volume (100s):" grey, "Open:" black.
  auto has = [&](QRgb colour, int left, int right) {
    for (int y = 1; y < 16; ++y)
      for (int x = left; x < right; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
  };
  EXPECT_TRUE(has(qRgb(128, 0, 0), 231, 290));
  EXPECT_TRUE(has(qRgb(128, 128, 128), 411, 500));
  EXPECT_TRUE(has(qRgb(0, 0, 0), 151, 200));
  EXPECT_FALSE(has(qRgb(0, 0, 0), 231, 290));
}

TEST_F(ChartViewTest, ThePointerFillsTheStripOncePerCell) {
  LoadSeries();
  window->Chart()->SetDayWidth(10);
  window->Chart()->ScrollTo(2);
  window->Chart()->TrackMouse(15);  // day 3
  EXPECT_EQ(window->Chart()->MouseDay(), 3);
  TMouseWindow* strip = window->Chart()->Strip();
  EXPECT_EQ(strip->DayStatic->text(), "Thursday");
  EXPECT_EQ(strip->DateStatic->text(), "6 / 3 / 97");
  EXPECT_EQ(strip->OpenStatic->text(), "1.503");
  EXPECT_EQ(window->Chart()->ReadoutDate(), 19970306);
  EXPECT_EQ(strip->MarketStatic->text(), "+ 0.4 %");  // sin(3/7) = 0.415
  EXPECT_EQ(window->Chart()->ReadoutNumber(), 4);

  // Within the same cell nothing is composed again.
  strip->OpenStatic->setText("kept");
  window->Chart()->TrackMouse(19);
  EXPECT_EQ(strip->OpenStatic->text(), "kept");
  window->Chart()->TrackMouse(20);
  EXPECT_EQ(window->Chart()->MouseDay(), 4);
  EXPECT_EQ(strip->OpenStatic->text(), "1.504");
  // The company's change from day 3 and its volume.
  const auto& company = window->Company.Series;
  EXPECT_EQ(strip->ChangeStatic->text().toStdString(),
            ChangeText(company.At(4).R2, company.At(3).R2));
  EXPECT_EQ(strip->ChangeStatic->text().left(2), "+ ");
  EXPECT_EQ(strip->VolumeStatic->text(), "1000");

  // Beyond both series the texts stay.
  window->Chart()->TrackMouse(5000);
  EXPECT_EQ(strip->OpenStatic->text(), "1.504");
  EXPECT_EQ(window->Chart()->ReadoutDate(), 0);
}

// Calls the zoom handlers again from inside the trace line, as the console's
// event dispatch can.
class TReenteringTrace : public ITraceSink {
 public:
  explicit TReenteringTrace(TChartWindow& window)
      : window_(window), previous_(SetTraceSink(this)) {}
  ~TReenteringTrace() override { SetTraceSink(previous_); }
  void WriteLine(std::string_view line) override {
    Lines.emplace_back(line);
    window_.Chart()->ZoomIn(100);
    window_.Chart()->ZoomOut();
  }
  std::vector<std::string> Lines;

 private:
  TChartWindow& window_;
  ITraceSink* previous_;
};

TEST_F(ChartViewTest, ZoomRequestsDuringAZoomAreIgnored) {
  LoadSeries();
  SetOuterSize(*window, 648, 488);
  window->Chart()->SetDayWidth(10);
  TReenteringTrace trace(*window);
  window->Chart()->ZoomIn(300);
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{"32"}));
  EXPECT_EQ(window->Chart()->DayWidth(), 20);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 14);
  EXPECT_FALSE(window->Chart()->ZoomBusy());

  window->Chart()->ZoomOut();
  EXPECT_EQ(window->Chart()->DayWidth(), 10);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 0);  // 14 - 31, limited

  // With no series a right click changes nothing.
  window->Company.Series.RemoveAll();
  window->MarketSeries.RemoveAll();
  window->Chart()->ZoomOut();
  EXPECT_EQ(window->Chart()->DayWidth(), 10);
}

TEST_F(ChartViewTest, MouseButtonsOnTheChartZoomButNotOnTheStrip) {
  LoadSeries();
  SetOuterSize(*window, 648, 488);
  window->show();
  QApplication::processEvents();
  TRecordingTrace trace;
  window->Chart()->SetDayWidth(10);
  const int width = window->Chart()->WindowRect().width();
  QTest::mouseClick(window->Chart()->Area(), Qt::LeftButton, {}, QPoint(0, 400));
  EXPECT_EQ(window->Chart()->DayWidth(), width / 4.0 > 20 ? 20 : width / 4);
  QTest::mouseClick(window->Chart()->Area(), Qt::RightButton, {}, QPoint(0, 400));
  EXPECT_EQ(window->Chart()->DayWidth(), 10);
  ASSERT_TRUE(window->Chart()->Strip()->isVisible());
  QTest::mouseClick(window->Chart()->Strip(), Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(window->Chart()->DayWidth(), 10);
  EXPECT_EQ(trace.Lines.size(), 1u);
}

TEST_F(ChartViewTest, TheScrollBarMovesTheScrollerByDays) {
  LoadSeries();
  SetOuterSize(*window, 648, 488);
  window->InvalidateCharts();
  QScrollBar* bar = window->Chart()->ScrollBar();
  EXPECT_EQ(bar->maximum(), 200 - 648 / 4);  // day 199 at the right edge

  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 1);  // page step 1 before any zoom
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 2);

  TRecordingTrace trace;
  window->Chart()->ZoomIn(0);  // at the left edge: scroll -1
  EXPECT_EQ(window->Chart()->Scroller().XPos, 1);
  window->InvalidateCharts();
  EXPECT_EQ(bar->maximum(), 200 - 648 / 8);  // 8 pixels a day now; day 199 at the right edge
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 6);
  EXPECT_EQ(bar->value(), 6);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 0);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);  // not a scroller request
  EXPECT_EQ(window->Chart()->Scroller().XPos, 0);
  EXPECT_EQ(bar->value(), 0);
  bar->setSliderPosition(100);  // dragging the thumb
  EXPECT_EQ(window->Chart()->Scroller().XPos, 100);
}

// The regions the client area is asked to paint.
class TPaintRegions : public QObject {
 public:
  explicit TPaintRegions(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      Regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  std::vector<QRegion> Regions;
};

int Area(const QRegion& region) {
  int area = 0;
  for (const QRect& r : region) area += r.width() * r.height();
  return area;
}

class ChartReadingTest : public ChartViewTest {
 protected:
  void SetUp() override {
    ChartViewTest::SetUp();
    LoadSeries();
    window->Chart()->SetDayWidth(10);
    window->show();
    window->setWindowState(Qt::WindowNoState);
    SetOuterSize(*window, 648, 488);
    QApplication::processEvents();
    ASSERT_EQ(window->Chart()->WindowRect().width(), 648);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window->Chart()->Area(), static_cast<Qt::Key>(key), modifiers);
  }
  void Wheel(QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers, QPoint at = {300, 100}) {
    QWheelEvent event(at, window->Chart()->Area()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->Chart()->Area(), &event);
  }
};

TEST_F(ChartReadingTest, KeysAndTheWheelScrollAndZoomThroughTheDocumentedZooms) {
  TRecordingTrace trace;
  // 200 days, 64 across: the range ends at 136.
  struct Step {
    int key;
    int32_t position;
  };
  const Step steps[] = {{Qt::Key_End, 136},      {Qt::Key_Home, 0},    {Qt::Key_Right, 1},
                        {Qt::Key_Right, 2},      {Qt::Key_Left, 1},    {Qt::Key_PageDown, 65},
                        {Qt::Key_PageDown, 129}, {Qt::Key_PageUp, 65}, {Qt::Key_Home, 0},
                        {Qt::Key_Left, 0},       {Qt::Key_A, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    Key(s.key);
    EXPECT_EQ(window->Chart()->Scroller().XPos, s.position);
  }
  EXPECT_TRUE(trace.Lines.empty());

  // + zooms in about the middle (x 324): 32 cells across, 16.2 right of it.
  Key(Qt::Key_Plus);
  EXPECT_EQ(window->Chart()->DayWidth(), 20);
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{"32"}));
  EXPECT_EQ(window->Chart()->Scroller().XPos, 15);
  EXPECT_EQ(window->Chart()->Scroller().XRange, 200 - 32);
  // - zooms out as the right button does: no trace line, one window back.
  Key(Qt::Key_Minus);
  EXPECT_EQ(window->Chart()->DayWidth(), 10);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 0);
  EXPECT_EQ(trace.Lines.size(), 1u);
  // = is + without Shift.
  Key(Qt::Key_Equal);
  EXPECT_EQ(window->Chart()->DayWidth(), 20);
  Key(Qt::Key_Minus);

  // The wheel: a notch towards the user is three days on, away three back;
  // a touchpad's pixels a day per DayWidth.
  Wheel({0, -120}, {}, {});
  EXPECT_EQ(window->Chart()->Scroller().XPos, 3);
  Wheel({0, 120}, {}, {});
  EXPECT_EQ(window->Chart()->Scroller().XPos, 0);
  Wheel({-240, 0}, {}, {});
  EXPECT_EQ(window->Chart()->Scroller().XPos, 6);
  Wheel({0, -30}, {0, -40}, {});
  EXPECT_EQ(window->Chart()->Scroller().XPos, 10);
  // Ctrl+wheel zooms about the pointer: ZoomIn at x 0 scrolls one day back.
  Wheel({0, 120}, {}, Qt::ControlModifier, {0, 100});
  EXPECT_EQ(window->Chart()->DayWidth(), 20);
  EXPECT_EQ(window->Chart()->Scroller().XPos, 9);
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{"32", "32", "32"}));
  Wheel({0, -120}, {}, Qt::ControlModifier);
  EXPECT_EQ(window->Chart()->DayWidth(), 10);
}

// The view moves under a pointer that stays put: the strip and the
// crosshair take the day now under it, as a pointer move would.
TEST_F(ChartReadingTest, KeysAndTheWheelMoveTheStripsDayUnderAStillPointer) {
  QTest::mouseMove(window->Chart()->Area(), QPoint(205, 100));  // day 20
  QApplication::processEvents();
  ASSERT_EQ(window->Chart()->MouseDay(), 20);
  const std::string before = window->Chart()->Strip()->DateStatic->text().toStdString();
  Key(Qt::Key_End);  // day 136 at the left edge
  EXPECT_EQ(window->Chart()->MouseDay(), 156);
  EXPECT_NE(window->Chart()->Strip()->DateStatic->text().toStdString(), before);
  Wheel({0, 120}, {}, {}, {205, 100});  // three days back
  EXPECT_EQ(window->Chart()->MouseDay(), 153);
  QApplication::processEvents();
  QImage image = window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(210, 300), qRgb(0, 96, 176));

  // So does a click zoom, without waiting for the pointer to move: the strip,
  // the crosshair and the day under the pointer agree at once.
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    SCOPED_TRACE(button);
    QTest::mouseClick(window->Chart()->Area(), button, {}, QPoint(205, 100));
    const int32_t day = 205 / window->Chart()->DayWidth() + window->Chart()->Scroller().XPos;
    EXPECT_EQ(window->Chart()->MouseDay(), day);
    EXPECT_EQ(window->Chart()->Strip()->DateStatic->text().toStdString(),
              DateText(static_cast<int32_t>(window->Company.Series.At(day).R4)));
    QApplication::processEvents();
    image = window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int vertex =
        (day + 1) * window->Chart()->DayWidth() - window->Chart()->Scroller().OriginX();
    EXPECT_EQ(image.pixel(vertex, 300), qRgb(0, 96, 176));
  }
}

TEST_F(ChartReadingTest, TheCrosshairFollowsThePointerRepaintingOnlyWhereItWas) {
  const QRgb blue = qRgb(0, 96, 176);
  TPaintRegions paints(window->Chart()->Area());
  QTest::mouseMove(window->Chart()->Area(), QPoint(205, 100));  // day 20: its vertex at x 210
  QApplication::processEvents();
  EXPECT_EQ(window->Chart()->MouseDay(), 20);
  QImage image = window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(210, 300), blue);
  EXPECT_EQ(image.pixel(100, 100), blue);  // the horizontal line in the upper chart
  ASSERT_FALSE(paints.Regions.empty());

  paints.Regions.clear();
  QTest::mouseMove(window->Chart()->Area(), QPoint(236, 120));
  QApplication::processEvents();
  ASSERT_FALSE(paints.Regions.empty());
  const int client = window->Chart()->Area()->width() * window->Chart()->Area()->height();
  for (const QRegion& region : paints.Regions) EXPECT_LT(Area(region), client / 5);
  image = window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(240, 300), blue);
  EXPECT_NE(image.pixel(210, 300), blue);

  // Switched off from the View menu, it is gone.
  window->CommandAction(TChartWindow::kCmCrosshair)->trigger();
  EXPECT_FALSE(window->Chart()->CrosshairShown());
  QApplication::processEvents();
  image = window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(CountColour(image, blue, 0, image.height()), 0);
}

TEST_F(ChartReadingTest, TheSavedPictureIsTheChartAsShownWithItsThreeLines) {
  QTest::mouseMove(window->Chart()->Area(), QPoint(205, 100));
  QApplication::processEvents();
  const std::string path = dir.Path() + "/chart.png";
  ASSERT_TRUE(window->SavePictureTo(QString::fromStdString(path)));
  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString(path)));
  EXPECT_EQ(picture.size(),
            window->Chart()->Area()->size() * window->Chart()->Area()->devicePixelRatio());
  picture = picture.convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(CountColour(picture, qRgb(128, 0, 0), 0, picture.height()), 300);
  EXPECT_GT(CountColour(picture, qRgb(0, 0, 0), 0, picture.height()), 300);
  EXPECT_GT(CountColour(picture, qRgb(128, 0, 128), 0, picture.height()), 150);
  // The strip is in it, the crosshair is not.
  EXPECT_EQ(CountColour(picture, qRgb(0, 96, 176), 0, picture.height()), 0);
  EXPECT_GT(CountColour(picture, qRgb(128, 128, 128), 0, picture.height()), 10);

  // Copy puts the same picture on the clipboard.
  window->CommandAction(TChartWindow::kCmCopyPicture)->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().size(), picture.size());

  // A page twice the window's size gets the charts scaled up to it: the
  // company line twice as thick and long, and the strip, over the whole page.
  QImage page(window->Chart()->Area()->size() * 2 + QSize(0, 100), QImage::Format_RGB32);
  page.fill(Qt::gray);
  {
    QPainter painter(&page);
    window->Chart()->PaintPage(painter, page.rect(), window->PageHeader());
  }
  EXPECT_EQ(CountColour(page, QColor(Qt::gray).rgb(), 0, page.height()), 0);
  const int red = CountColour(picture, qRgb(128, 0, 0), 0, picture.height());
  EXPECT_GT(CountColour(page, qRgb(128, 0, 0), 0, page.height()), 3 * red);
  EXPECT_GT(CountColour(page, qRgb(128, 128, 128), 0, page.height() - 100), 10);

  // Printed to PDF through the same drawing.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.Path() + "/chart.pdf"));
  ASSERT_TRUE(window->PrintTo(printer));
  EXPECT_EQ(dir.Read("chart.pdf").substr(0, 5), "%PDF-");
  EXPECT_GT(dir.Read("chart.pdf").size(), 5000u);
}

// What a session keeps of the view comes back as it was, within the days.
TEST_F(ChartReadingTest, TheViewStateIsGivenBackWithinTheDays) {
  const TChartViewState state{20, 50, false, true};
  window->Chart()->SetViewState(state);
  EXPECT_EQ(window->Chart()->ViewState(), state);
  EXPECT_EQ(window->Chart()->Scroller().XUnit, 20);
  EXPECT_FALSE(window->Chart()->LabelsShown());
  // Past the last day the view stops with the last day at the right edge.
  window->Chart()->SetViewState({20, 5000, true, false});
  EXPECT_EQ(window->Chart()->Scroller().XPos, 200 - 648 / 20);
  EXPECT_FALSE(window->Chart()->CrosshairShown());
}

TEST_F(ChartViewTest, PictureAndPrintCommandsWaitForAChart) {
  const int commands[] = {TChartWindow::kCmSavePicture, TChartWindow::kCmCopyPicture,
                          TChartWindow::kCmPrint, TChartWindow::kCmPrintPdf};
  for (const int command : commands) EXPECT_FALSE(window->IsCommandEnabled(command)) << command;
  // A command that charts something enables them.
  window->RunCommand([&] { window->MarketShown = true; });
  for (const int command : commands) EXPECT_TRUE(window->IsCommandEnabled(command)) << command;
  window->RunCommand([&] { window->MarketShown = false; });
  EXPECT_FALSE(window->IsCommandEnabled(TChartWindow::kCmSavePicture));
}

// Runs a command whose save dialog should offer `offered`, typing `typed`
// into its name field in `folder`, as the user does.
void SaveThroughDialog(TChartWindow& window, int command, const QString& folder,
                       const QString& typed, const QString& offered) {
  TModalDriver driver({[&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedFiles().value(0), offered);
    dialog->setDirectory(folder);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(typed);
    static_cast<QDialog*>(dialog)->accept();  // public there
  }});
  window.CommandAction(command)->trigger();
  EXPECT_EQ(driver.StepsRun(), 1u);
  EXPECT_TRUE(driver.Messages.empty()) << driver.Messages.front();
}

TEST_F(ChartReadingTest, SavePictureOffersTheCodeAndNewestDayAndAddsTheSuffix) {
  window->Company.Code = "AAPL";
  // 64 days across from day 0: day 63 is the newest in view.
  const std::string newest = std::to_string(static_cast<int32_t>(window->Company.Series.At(63).R4));
  EXPECT_EQ(window->PictureName().toStdString(), "AAPL-" + newest + ".png");
  const QString folder = QString::fromStdString(dir.Path());
  auto save = [&](const QString& typed, const QString& offered) {
    SaveThroughDialog(*window, TChartWindow::kCmSavePicture, folder, typed, offered);
  };
  save("saved1", window->PictureFolder() + "/AAPL-" + QString::fromStdString(newest) + ".png");
  QImage saved;
  EXPECT_TRUE(saved.load(folder + "/saved1.png", "PNG"));
  EXPECT_FALSE(QFileInfo::exists(folder + "/saved1"));
  // The next one opens where the last went; a suffix typed is kept.
  EXPECT_EQ(window->PictureFolder(), folder);
  save("second.PNG", folder + "/AAPL-" + QString::fromStdString(newest) + ".png");
  EXPECT_TRUE(QFileInfo::exists(folder + "/second.PNG"));
  // Only the market charted: it is named so.
  window->Company.Shown = false;
  EXPECT_EQ(window->PictureName().left(7), "Market-");
}

// Print to PDF offers the picture's name with .pdf, adds the suffix to a
// name typed without one, and opens the next time where the last PDF went.
TEST_F(ChartReadingTest, PrintToPdfOffersTheCodeAndNewestDayAndAddsTheSuffix) {
  window->Company.Code = "AAPL";
  const std::string newest = std::to_string(static_cast<int32_t>(window->Company.Series.At(63).R4));
  const QString folder = QString::fromStdString(dir.Path());
  auto print = [&](const QString& typed, const QString& offered) {
    SaveThroughDialog(*window, TChartWindow::kCmPrintPdf, folder, typed, offered);
  };
  const QString name = "AAPL-" + QString::fromStdString(newest) + ".pdf";
  print("report", window->PdfFolder() + "/" + name);
  EXPECT_EQ(dir.Read("report.pdf").substr(0, 5), "%PDF-");
  EXPECT_FALSE(QFileInfo::exists(folder + "/report"));
  EXPECT_EQ(window->PdfFolder(), folder);
  print("again.PDF", folder + "/" + name);
  EXPECT_TRUE(QFileInfo::exists(folder + "/again.PDF"));
}

// The rows [first, last] that hold pixels which differ between a and b,
// right of the value labels; the lowest such run of rows (the date labels).
std::pair<int, int> LowestDifferingRows(const QImage& a, const QImage& b) {
  auto differs = [&](int y) {
    for (int x = a.width() * 2 / 5; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return true;
    return false;
  };
  int last = a.height() - 1;
  while (last >= 0 && !differs(last)) --last;
  int first = last;
  while (first > 0 && differs(first - 1)) --first;
  return {first, last};
}

// Page 1 of a PDF as an image at dpi.
QImage PdfPage(const std::string& path, double dpi) {
  std::unique_ptr<Poppler::Document> document(
      Poppler::Document::load(QString::fromStdString(path)));
  if (!document || document->numPages() < 1) return {};
  std::unique_ptr<Poppler::Page> page(document->page(0));
  return page->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

// A printed PDF, looked at as a reader sees it: the charts fill the
// printable area, and the labels are as high against the charts as on the
// screen (a font sized in points on a 1200-dpi page came out ten times too big).
TEST_F(ChartReadingTest, ThePrintedPageHasTheScreensProportionsAndFillsThePrintableArea) {
  window->Company.Code = "ABC";
  globals.PeriodFrom = 19970303;
  globals.PeriodTo = 19971205;
  window->CodeList.Insert(std::make_shared<TCodeItem>("ABC", "ABC MINING LIMITED"));
  // The header line names what is printed and when.
  EXPECT_EQ(window->PageHeader().rfind(
                "ABC  ABC MINING LIMITED    3 Mar 1997 - 5 Dec 1997    printed ", 0),
            0u)
      << window->PageHeader();
  auto print = [&](const std::string& name, bool labels) {
    window->Chart()->SetLabelsShown(labels);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.Path() + "/" + name));
    EXPECT_TRUE(window->PrintTo(printer));
    return printer.pageLayout().paintRect(QPageLayout::Inch);
  };
  const QRectF area = print("labels.pdf", true);
  print("plain.pdf", false);
  // About two pixels of the page image for each screen pixel.
  const int width = window->Chart()->WindowRect().width();
  const double dpi = 2.0 * width / area.width();
  const QImage labelled = PdfPage(dir.Path() + "/labels.pdf", dpi);
  const QImage plain = PdfPage(dir.Path() + "/plain.pdf", dpi);
  ASSERT_FALSE(labelled.isNull());
  ASSERT_EQ(labelled.size(), plain.size());

  window->Chart()->SetLabelsShown(true);
  const QImage screen =
      window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->Chart()->SetLabelsShown(false);
  const QImage screenPlain =
      window->Chart()->Area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const auto [screenTop, screenBottom] = LowestDifferingRows(screen, screenPlain);
  const int screenHeight = screenBottom - screenTop + 1;
  ASSERT_GT(screenHeight, 5);

  const auto [pageTop, pageBottom] = LowestDifferingRows(labelled, plain);
  const double scale = dpi * area.width() / width;  // page pixels per screen pixel
  const double pageHeight = (pageBottom - pageTop + 1) / scale;
  EXPECT_GT(pageHeight, 0.7 * screenHeight) << pageHeight << " vs " << screenHeight;
  EXPECT_LT(pageHeight, 1.4 * screenHeight) << pageHeight << " vs " << screenHeight;
  // The date labels end near the printable area's bottom, and the company
  // line runs across its whole width.
  const double areaBottom = (area.top() + area.height()) * dpi;
  EXPECT_GT(pageBottom, areaBottom - 6 * scale - screenHeight * scale);
  EXPECT_LT(pageBottom, areaBottom + 1);
  int left = labelled.width(), right = 0;
  for (int y = 0; y < labelled.height(); ++y)
    for (int x = 0; x < labelled.width(); ++x)
      if ((labelled.pixel(x, y) & 0xFFFFFF) == (qRgb(128, 0, 0) & 0xFFFFFF) &&
          y > area.top() * dpi + 40 * scale) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_LT(left, area.left() * dpi + 5 * scale);
  EXPECT_GT(right, (area.left() + area.width()) * dpi - 15 * scale);
}

// Under a dark scheme or a style sheet the charts stay on paper white, the
// ground their colours are made for.
TEST_F(ChartViewTest, TheChartsStayOnWhiteUnderADarkPaletteAndAStyleSheet) {
  window.reset();
  const QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Base, QColor(35, 38, 41));
  dark.setColor(QPalette::Window, QColor(35, 38, 41));
  QApplication::setPalette(dark);
  window = std::make_unique<TChartWindow>(globals);
  window->setStyleSheet("QWidget { background-color: #202124; }");
  window->resize(900, 700);
  window->show();
  LoadSeries();
  QApplication::processEvents();
  const QImage image = window->Chart()->Area()->grab().toImage();
  const QRect strip = window->Chart()->Strip()->geometry();
  int white = 0, dark_ = 0;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) {
      if (strip.contains(x, y)) continue;
      const QColor c = image.pixelColor(x, y);
      if (c == Qt::white) ++white;
      if (c == QColor(35, 38, 41) || c == QColor(0x20, 0x21, 0x24)) ++dark_;
    }
  QApplication::setPalette(saved);
  EXPECT_GT(white, 100);
  EXPECT_EQ(dark_, 0);
}

}  // namespace

namespace {

// 2000 days on a 648-pixel window: more than one day a pixel can show.
class LongChartTest : public ChartReadingTest {
 protected:
  void SetUp() override {
    ChartReadingTest::SetUp();
    Fill(
        window->Company.Series, 1800, [](int) -> long double { return 1500; },
        [](int i) -> long double { return 1500 + i % 50; },
        [](int) -> long double { return 1000; });
    Fill(
        window->MarketSeries, 1800, [](int) -> long double { return 0; },
        [](int) -> long double { return 2000; }, [](int) -> long double { return 100000; });
    // One day's spike, which thinning must not lose.
    window->Company.Series.At(1000).R2 = 9000;
    window->InvalidateCharts();
  }
  TChartPane& Chart() { return *window->Chart(); }
};

TEST_F(LongChartTest, WholePeriodShowsEveryDayInColumnsThatKeepASpike) {
  TRecordingTrace trace;
  window->CommandAction(TChartWindow::kCmWholePeriod)->trigger();
  // 1000 columns of 2 days would not fit; 500 of 4 do.
  EXPECT_EQ(Chart().DaysPerColumn(), 4);
  EXPECT_EQ(Chart().DayWidth(), 1);
  EXPECT_EQ(Chart().Scroller().XPos, 0);
  EXPECT_EQ(Chart().Scroller().XRange, 0);
  // A saved picture is named for the newest day in view: the last.
  const int32_t last = RoundToInt32(window->Company.Series.At(1999).R4);
  EXPECT_EQ(window->PictureName(), "Market-" + QString::number(last) + ".png");
  // Day 1000 is in column 250, drawn at x 251: the company line's highest
  // point, far above the columns beside it (whose days go up to 1549).
  TRecordingCanvas canvas;
  Chart().DrawCharts(canvas);
  const auto company = std::find(canvas.Calls.begin(), canvas.Calls.end(), "pen 2 128,0,0");
  ASSERT_NE(company, canvas.Calls.end());
  std::map<int, int> highest;  // the least y of the line at each x
  for (auto call = company + 1; call != canvas.Calls.end() && call->rfind("pen", 0) != 0; ++call) {
    int x = 0, y = 0;
    if (std::sscanf(call->c_str(), "%*s %d,%d", &x, &y) != 2) continue;
    highest[x] = highest.count(x) ? std::min(highest[x], y) : y;
  }
  ASSERT_EQ(highest.size(), 500u);
  const int top = std::min_element(highest.begin(), highest.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                  })->first;
  EXPECT_EQ(top, 251);
  EXPECT_GT(highest[250] - highest[251], 100);
  // The strip takes the newest day of the column under the pointer.
  QTest::mouseMove(Chart().Area(), QPoint(250, 100));
  EXPECT_EQ(Chart().MouseDay(), 1003);
  EXPECT_EQ(Chart().ReadoutDate(), RoundToInt32(window->Company.Series.At(1003).R4));
  // + comes back about the pointer's column, 0 goes out again; Ctrl+0 too.
  Key(Qt::Key_Plus);
  EXPECT_EQ(Chart().DaysPerColumn(), 2);
  EXPECT_EQ(Chart().Scroller().XPos, 2 * 0 + 324);  // the middle column stays there
  Key(Qt::Key_0);
  EXPECT_EQ(Chart().DaysPerColumn(), 4);
  Chart().SetDayWidth(10);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Chart().DaysPerColumn(), 4);
  // These views trace nothing.
  EXPECT_TRUE(trace.Lines.empty());
}

TEST_F(LongChartTest, TheStripSaysWhichDayOfTheColumnItShowsWhereItHasRoom) {
  SetOuterSize(*window, 1000, 488);
  QApplication::processEvents();
  window->CommandAction(TChartWindow::kCmWholePeriod)->trigger();
  ASSERT_EQ(Chart().DaysPerColumn(), 2);
  // Column 260 holds days 520 and 521; the strip shows the newer.
  QTest::mouseMove(Chart().Area(), QPoint(260, 100));
  TMouseWindow& strip = *Chart().Strip();
  EXPECT_EQ(Chart().MouseDay(), 521);
  const std::string from = "from " + DateText(RoundToInt32(window->Company.Series.At(520).R4));
  EXPECT_EQ(strip.NoteHead()->text().toStdString(), "Newest of 2 days");
  EXPECT_EQ(strip.NoteSpan()->text().toStdString(), from);
  ASSERT_TRUE(strip.NoteHead()->isVisible());
  EXPECT_GT(strip.width(), TMouseWindow::kWidth);
  EXPECT_TRUE(strip.rect().contains(strip.NoteSpan()->geometry()));
  // A window too narrow for it keeps the strip as it is without one.
  SetOuterSize(*window, 648, 488);
  QApplication::processEvents();
  EXPECT_FALSE(strip.NoteHead()->isVisible());
  EXPECT_EQ(strip.size(), QSize(TMouseWindow::kWidth, TMouseWindow::kHeight));
  // Back in a view of a day a cell: the documented strip.
  SetOuterSize(*window, 1000, 488);
  QApplication::processEvents();
  EXPECT_TRUE(strip.NoteHead()->isVisible());
  Key(Qt::Key_Plus);
  EXPECT_EQ(Chart().DaysPerColumn(), 1);
  EXPECT_FALSE(strip.NoteHead()->isVisible());
  EXPECT_EQ(strip.size(), QSize(TMouseWindow::kWidth, TMouseWindow::kHeight));
}

TEST_F(LongChartTest, TheRightButtonGoesOnPastOneDayAPixelUntilEveryDayFits) {
  Chart().SetDayWidth(1);
  Chart().ScrollTo(1352);
  QTest::mouseClick(Chart().Area(), Qt::RightButton, {}, QPoint(300, 100));
  EXPECT_EQ(Chart().DaysPerColumn(), 2);
  EXPECT_EQ(Chart().Scroller().XPos, (1352 - 648) / 2);
  QTest::mouseClick(Chart().Area(), Qt::RightButton, {}, QPoint(300, 100));
  EXPECT_EQ(Chart().DaysPerColumn(), 4);
  QTest::mouseClick(Chart().Area(), Qt::RightButton, {}, QPoint(300, 100));
  EXPECT_EQ(Chart().DaysPerColumn(), 4);
  // The left button comes back to the documented views, about the pointer.
  QTest::mouseClick(Chart().Area(), Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseClick(Chart().Area(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(Chart().DaysPerColumn(), 1);
  EXPECT_EQ(Chart().DayWidth(), 1);
  EXPECT_EQ(Chart().Scroller().XPos, 2 * (2 * 0 + 100) + 100);
}

}  // namespace

namespace {

bool Draws(TChartPane& chart, const std::string& call) {
  TRecordingCanvas canvas;
  chart.DrawCharts(canvas);
  return std::find(canvas.Calls.begin(), canvas.Calls.end(), call) != canvas.Calls.end();
}

}  // namespace

TEST_F(ChartViewTest, TheOverlayCommandsDrawTheirLinesAndTheLengthsDialogSetsTheAverages) {
  LoadSeries();
  window->show();
  SetOuterSize(*window, 648, 488);
  QApplication::processEvents();
  TChartPane& chart = *window->Chart();
  const std::string average = "pen 1 0,90,200", relative = "pen 2 0,130,60",
                    bars = "pen 1 120,140,180";
  for (const std::string& pen : {average, relative, bars}) EXPECT_FALSE(Draws(chart, pen)) << pen;
  struct Toggle {
    int command;
    std::string pen;
  };
  for (const Toggle& t : {Toggle{TChartWindow::kCmMovingAverages, average},
                          Toggle{TChartWindow::kCmCompanyVsMarket, relative},
                          Toggle{TChartWindow::kCmVolumeBars, bars}}) {
    QAction* action = window->CommandAction(t.command);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isCheckable());
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(Draws(chart, t.pen)) << t.command;
  }
  EXPECT_TRUE(chart.Overlays().MovingAverages && chart.Overlays().CompanyVsMarket &&
              chart.Overlays().VolumeBars);
  // The lengths: OK takes them, Cancel keeps the last.
  window->CommandAction(TChartWindow::kCmMovingAverages)->trigger();
  auto lengths = [&](int first, int second, bool ok) {
    TModalDriver driver({[&](QWidget* modal) {
      auto* dialog = qobject_cast<TAverageLengthsDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->LengthBox(0)->minimum(), 2);
      EXPECT_EQ(dialog->LengthBox(1)->maximum(), 1000);
      dialog->LengthBox(0)->setValue(first);
      dialog->LengthBox(1)->setValue(second);
      if (ok) {
        dialog->accept();
      } else {
        dialog->reject();
      }
    }});
    window->CommandAction(TChartWindow::kCmAverageLengths)->trigger();
    EXPECT_EQ(driver.StepsRun(), 1u);
  };
  lengths(20, 120, true);
  EXPECT_EQ(chart.Overlays().Lengths, (std::array<int32_t, 2>{20, 120}));
  // Lengths asked for are switched on to be seen.
  EXPECT_TRUE(chart.Overlays().MovingAverages);
  EXPECT_TRUE(window->CommandAction(TChartWindow::kCmMovingAverages)->isChecked());
  lengths(5, 6, false);
  EXPECT_EQ(chart.Overlays().Lengths, (std::array<int32_t, 2>{20, 120}));
}

TEST_F(ChartViewTest, TheSessionPutsTheOverlaysBackAndKeepsWhatTheUserSwitched) {
  TSessionRead read;
  read.Session.MovingAverages = true;
  read.Session.AverageLengths = {10, 30};
  read.Session.VolumeBars = true;
  TSessionKeeper keeper(*window, read, false);
  const TOverlays& overlays = window->Chart()->Overlays();
  EXPECT_TRUE(overlays.MovingAverages);
  EXPECT_EQ(overlays.Lengths, (std::array<int32_t, 2>{10, 30}));
  EXPECT_FALSE(overlays.CompanyVsMarket);
  EXPECT_TRUE(overlays.VolumeBars);
  EXPECT_TRUE(window->CommandAction(TChartWindow::kCmMovingAverages)->isChecked());
  EXPECT_FALSE(window->CommandAction(TChartWindow::kCmCompanyVsMarket)->isChecked());
  EXPECT_TRUE(window->CommandAction(TChartWindow::kCmVolumeBars)->isChecked());
  window->show();
  window->CommandAction(TChartWindow::kCmVolumeBars)->trigger();
  window->CommandAction(TChartWindow::kCmCompanyVsMarket)->trigger();
  const TSession kept = keeper.Current();
  EXPECT_TRUE(kept.MovingAverages);
  EXPECT_EQ(kept.AverageLengths, (std::array<int32_t, 2>{10, 30}));
  EXPECT_TRUE(kept.CompanyVsMarket);
  EXPECT_FALSE(kept.VolumeBars);
}
