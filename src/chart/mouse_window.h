// TMouseWindow: the readout strip between the two charts. Its first row is
// painted (labels, the company code); its second row is seven static texts
// that the main window's UpdateReadout fills for the day under the pointer.
// It is a child of the main window's client area, with a thin border and no
// caption, hidden until the main window's first paint places it.
//
// It draws in the application's font and on the desktop's palette (its
// label colours made legible on a dark one). At the documented font and a
// window at least 635 wide its fields stand at their documented places in
// 635 x 32; a larger font widens the fields, and a narrower window takes
// the last fields to a second band below (chart/readout_layout), so that
// no field is cut or lost.
#pragma once

#include <QFrame>
#include <QSize>
#include <string>

#include "chart/readout_layout.h"

class QLabel;

class TMouseWindow : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 635;
  static constexpr int kHeight = 32;

  static constexpr int kMarketId = 240;
  static constexpr int kOpenId = 241;
  static constexpr int kCloseId = 242;
  static constexpr int kChangeId = 243;
  static constexpr int kVolumeId = 244;
  static constexpr int kDateId = 245;
  static constexpr int kDayId = 246;
  static constexpr int kHighId = 247;
  static constexpr int kLowId = 248;

  TMouseWindow(QWidget* parent, const QString& title);

  // Shows the strip and moves it to (x, y) of the parent at its full size.
  void ShowAt(int x, int y);
  // Lays the fields out again for the font and the room left of the
  // parent's right edge; returns the strip's size.
  QSize Relayout();
  const TReadoutLayout& Layout() const { return layout_; }
  // High and Low beside Open (the bar styles), or not (the documented strip).
  void SetHighLowShown(bool shown);
  bool HighLowShown() const { return highLowShown_; }
  // The static text with this id, or nullptr.
  QLabel* Static(int id) const;
  // A note of two rows after the fields (a column view's day and span),
  // shown where the parent leaves the strip room for it; empty texts: none,
  // the documented strip.
  void SetNote(const std::string& head, const std::string& span);
  QLabel* NoteHead() const { return noteHead_; }
  QLabel* NoteSpan() const { return noteSpan_; }

  QLabel* MarketStatic = nullptr;
  QLabel* OpenStatic = nullptr;
  QLabel* CloseStatic = nullptr;
  QLabel* ChangeStatic = nullptr;  // the company's change from the day before
  QLabel* VolumeStatic = nullptr;  // the company's volume of the day
  QLabel* DateStatic = nullptr;
  QLabel* DayStatic = nullptr;
  // The day's high and low, shown while a bar style is on.
  QLabel* HighStatic = nullptr;
  QLabel* LowStatic = nullptr;
  // The company code painted in the first row; the New command sets it.
  std::string CodeText = "   ";

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The strip is a window of its own: clicks and moves over it reach
  // neither the zoom nor the pointer tracking of the chart below.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Whose text each value static shows, by field (the weekday's first row
  // shows DayStatic, its second DateStatic).
  QLabel* ValueStatic(std::size_t field) const;

  QLabel* AddStatic(int id, const char* text, int x, int y, int width, int height);

  TReadoutLayout layout_ = DocumentedReadoutLayout();
  int placedX_ = 0;
  bool highLowShown_ = false;
  QLabel* noteHead_ = nullptr;
  QLabel* noteSpan_ = nullptr;
};
