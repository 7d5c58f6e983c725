// The market window on real widgets, offscreen.
#include "market/market_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace {

// Searches all descendants for an exact text and returns the first match, or null, which callers
// must check before use.
QLabel* LabelWithText(QWidget* parent, const QString& text) {
  for (QLabel* label : parent->findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// The window is given the parent's address, so the parent is declared first: it is built before
// the window and outlives it.
class MarketWindow : public testing::Test {
 protected:
  void SetUp() override {
    parent.resize(800, 600);
    // A child widget reports itself visible only when its ancestors are shown, so the visibility
    // checks depend on this.
    parent.show();
  }
  QWidget parent;
  TMarketWindow window{&parent, "Update Averages.QV"};
};

TEST_F(MarketWindow, IsAnIconThatRestoresToItsControlsAndStopDestroysIt) {
  EXPECT_FALSE(window.Running());
  ASSERT_TRUE(window.Create());
  EXPECT_TRUE(window.Running());

  TMarketFrame* frame = window.Window();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), &parent);
  EXPECT_EQ(frame->objectName(), "Market_av_Window");
  EXPECT_FALSE(frame->windowIcon().pixmap(32, 32).isNull());  // the program's icon
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->IsIconic());
  EXPECT_EQ(frame->pos(), QPoint(1, 2));
  EXPECT_LT(frame->width(), 300);
  EXPECT_FALSE(window.StopButton()->isVisible());

  // The point lies on the icon itself, halfway across and 8 pixels down. The restored frame must
  // keep the icon's position (1, 2).
  QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_EQ(frame->geometry(), QRect(1, 2, 300, 150));
  QWidget* client = frame->Client();
  QLabel* finding = LabelWithText(client, "Finding Average for -");
  ASSERT_NE(finding, nullptr);
  EXPECT_EQ(finding->geometry(), QRect(10, 30, 200, 20));
  EXPECT_EQ(window.StatusText()->text(), ">");
  EXPECT_EQ(window.StatusText()->geometry(), QRect(200, 30, 100, 20));
  QPushButton* stop = window.StopButton();
  EXPECT_EQ(stop->text(), "Stop");
  EXPECT_EQ(stop->geometry(), QRect(100, 90, 100, 30));
  EXPECT_TRUE(stop->isDefault() && stop->isVisible());

  window.SetStatus("19970103.TXT");
  EXPECT_EQ(window.StatusText()->text(), "19970103.TXT");

  // The QPointer turns null when the frame is destroyed, so it can still be asked after Stop, when
  // the raw pointer may dangle.
  QPointer<TMarketFrame> watched(frame);
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_FALSE(window.Running());
  EXPECT_EQ(window.Window(), nullptr);
  // Stop may delete the frame at once or hide it and leave the deletion posted. Both pass here;
  // the delivery of deferred deletes below settles it.
  EXPECT_TRUE(watched.isNull() || !watched->isVisible());
  window.SetStatus("no window to show this");  // must not touch the destroyed window
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

// Under a style sheet with a larger font and padded buttons, the restored
// window holds its controls whole, side by side, a day file's name included.
TEST_F(MarketWindow, UnderAStyleSheetTheRestoredWindowShowsItsControlsWhole) {
  parent.setStyleSheet("* { font-size: 22pt; } QPushButton { padding: 12px 30px; }");
  ASSERT_TRUE(window.Create());
  window.SetStatus("19970103.TXT");
  TMarketFrame* frame = window.Window();
  frame->Restore();
  QWidget* client = frame->Client();
  // A child's geometry is in its parent's coordinates, so it is compared with the parent's rect(),
  // which starts at (0, 0).
  EXPECT_TRUE(frame->rect().contains(client->geometry()));
  const QList<QWidget*> controls = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(controls.size(), 3);
  for (QWidget* control : controls) {
    EXPECT_TRUE(client->rect().contains(control->geometry())) << control->metaObject()->className();
    EXPECT_GE(control->width(), control->sizeHint().width());
    EXPECT_GE(control->height(), control->sizeHint().height());
    // A control always intersects itself, hence the exemption for the same pointer.
    for (QWidget* other : controls)
      EXPECT_TRUE(other == control || !other->geometry().intersects(control->geometry()));
  }
  parent.setStyleSheet({});
}

TEST_F(MarketWindow, ItsMinimiseBoxTurnsItBackIntoTheIcon) {
  ASSERT_TRUE(window.Create());
  TMarketFrame* frame = window.Window();
  frame->Restore();
  // The width is read after Restore because the icon is narrower. The click goes to the frame, 6
  // pixels in from its top right corner.
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 6, 6));
  EXPECT_TRUE(frame->IsIconic());
  EXPECT_FALSE(window.StopButton()->isVisible());
  // Unlike Stop, minimising leaves the window running.
  EXPECT_TRUE(window.Running());
}

}  // namespace
