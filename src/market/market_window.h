// TMarketWindow: the small progress window of the market update, a child
// window inside the main window's client area. It is created minimised, as
// a captioned icon at 1,2; restored (double-click on the icon) it is 300 x
// 150 with the statics "Finding Average for -" and the status text (id 800)
// and the default push button "Stop" (id 801).
//
// The object and its window live apart, as the update needs: Stop destroys
// the window at once and sets Running to false, while the object lives on
// until the update has read Running and released it.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "market/market_progress.h"

class QLabel;
class QPushButton;
class TMarketFrame;

class TMarketWindow : public IMarketProgress {
 public:
  static constexpr int kStatusId = 800;
  static constexpr int kStopId = 801;
  static constexpr const char* kClassName = "Market_av_Window";
  static constexpr int kX = 1;
  static constexpr int kY = 2;
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 150;

  TMarketWindow(QWidget* parent, const std::string& caption);
  ~TMarketWindow() override;
  TMarketWindow(const TMarketWindow&) = delete;
  TMarketWindow& operator=(const TMarketWindow&) = delete;

  // The make-window step: creates the window (minimised, visible) and its
  // controls, then sets Running. False when there is no parent to hold it.
  bool Create();
  // Destroys the window and its controls; the object lives on.
  void Destroy();

  bool Running() const override { return running_; }
  const bool* RunningFlag() const override { return &running_; }
  void SetStatus(const std::string& text) override;

  // The window while it exists, else nullptr.
  TMarketFrame* Window() const;
  QLabel* StatusText() const;
  QPushButton* StopButton() const;

 private:
  void SetupWindow();

  QWidget* parent_;
  std::string caption_;
  bool running_ = false;
  QPointer<TMarketFrame> frame_;
  QPointer<QLabel> statusText_;
  QPointer<QPushButton> stopButton_;
  bool destroyed_ = false;
};

// The window itself: a caption bar with a minimise box over the client area
// that holds the controls, or, while minimised, the icon with the caption
// under it.
class TMarketFrame : public QWidget {
  Q_OBJECT
 public:
  TMarketFrame(QWidget* parent, const QString& caption);

  const QString& Caption() const { return caption_; }
  bool IsIconic() const { return iconic_; }
  void Minimize();
  // Restored, the window is 300 x 150 with its controls at their documented
  // places, unless the style (a larger font, a style sheet's padding) needs
  // more room: then a control grows to its size hint (a label to its widest
  // text, when one is reserved), a control to its right moves along, and
  // the window grows to hold them all.
  void Restore();
  // The widest text a label will be given (the status shows day-file names).
  void ReserveText(QWidget* label, const QString& widest) { reserved_[label] = widest; }
  // The client area, where the controls sit at their documented positions.
  QWidget* Client() const { return client_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int CaptionHeight() const;
  QRect MinimizeBox() const;
  QSize IconicSize() const;
  // Fits the controls to the style as Restore says; returns the client
  // size they need.
  QSize FitControls();

  QString caption_;
  std::map<QWidget*, QString> reserved_;
  // The controls' documented places, taken at the first restore.
  std::vector<std::pair<QWidget*, QRect>> places_;
  QWidget* client_;
  bool iconic_ = true;
};
