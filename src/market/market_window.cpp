/*
 * Shows the progress of a market update in a self-painted child widget that starts as an icon and
 * opens on a double click. The controlling object builds the frame and its controls, holds the
 * running flag that an update polls, and reaches the widgets through guarded pointers, because the
 * frame can vanish first. Stop leads to Destroy, which clears the flag and hides the frame at once
 * but defers its deletion. The frame switches between its two states by showing or hiding the
 * client widget and resizing itself.
 */
#include "market/market_window.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "platform/latin1.h"
#include "resources/resources.h"

namespace {
constexpr int kBorder = 1;
constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;
}  // namespace

TMarketWindow::TMarketWindow(QWidget* parent, const std::string& caption)
    : parent_(parent), caption_(caption) {}

// The guarded pointer is null if the frame has already been deleted, by its parent or by the
// deferred delete, and deleting null does nothing. Otherwise the frame must go here, since its
// Stop connection captures this object.
TMarketWindow::~TMarketWindow() {
  running_ = false;
  delete frame_.data();
}

bool TMarketWindow::Create() {
  if (!parent_ || frame_) return false;
  frame_ = new TMarketFrame(parent_, Latin1(caption_));
  frame_->setObjectName(kClassName);
  QWidget* client = frame_->Client();

  auto* finding = new QLabel("Finding Average for -", client);
  finding->setGeometry(10, 30, 200, 20);
  statusText_ = new QLabel(">", client);
  statusText_->setGeometry(200, 30, 100, 20);
  for (QLabel* label : {finding, statusText_.data()})
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stopButton_ = new QPushButton("Stop", client);
  stopButton_->setGeometry(100, 90, 100, 30);
  stopButton_->setDefault(true);
  // The label starts with only ">", so its size hint says nothing about the file names to come;
  // the reserved text lets FitControls make room for them beforehand.
  frame_->ReserveText(statusText_, "00000000.TXT");
  QObject::connect(stopButton_, &QPushButton::clicked, frame_, [this] { Destroy(); });

  frame_->move(kX, kY);
  frame_->show();
  frame_->raise();
  SetupWindow();
  return true;
}

void TMarketWindow::SetupWindow() {
  running_ = true;
}

void TMarketWindow::Destroy() {
  // Cleared before the early return, so the walk is told to end even when the frame has already
  // gone.
  running_ = false;
  if (!frame_ || destroyed_) return;
  // Until the deferred delete runs, frame_ is still set; this flag makes the accessors return null
  // in the meantime and stops a second call from scheduling again.
  destroyed_ = true;
  // Gone from the screen at once; the widget itself is deleted once the
  // click that may have brought us here has been handled.
  frame_->hide();
  frame_->deleteLater();
}

TMarketFrame* TMarketWindow::Window() const {
  return destroyed_ ? nullptr : frame_.data();
}

QLabel* TMarketWindow::StatusText() const {
  return Window() ? statusText_.data() : nullptr;
}

QPushButton* TMarketWindow::StopButton() const {
  return Window() ? stopButton_.data() : nullptr;
}

void TMarketWindow::SetStatus(const std::string& text) {
  // Stop may have destroyed the window while a trace line was written.
  if (QLabel* status = StatusText()) status->setText(Latin1(text));
}

TMarketFrame::TMarketFrame(QWidget* parent, const QString& caption)
    : QWidget(parent), caption_(caption), client_(new QWidget(this)) {
  // The icon path below refers to the compiled-in resources, so they are initialised first.
  InitQuorvelResources();
  setWindowIcon(QIcon(":/main_icon.png"));
  client_->setAutoFillBackground(true);
  client_->hide();
  resize(IconicSize());
}

int TMarketFrame::CaptionHeight() const {
  return fontMetrics().height() + 6;
}

QRect TMarketFrame::MinimizeBox() const {
  int size = CaptionHeight();
  // A square at the right end of the caption bar, inside the border: at width 300 and caption
  // height 20 it covers x 279 to 298.
  return QRect(width() - kBorder - size, kBorder, size, size);
}

QSize TMarketFrame::IconicSize() const {
  QFontMetrics metrics = fontMetrics();
  int textWidth = metrics.horizontalAdvance(caption_) + 4;
  return QSize(std::max(kIconSize + 4, textWidth), kIconSize + metrics.height() + 4);
}

void TMarketFrame::Minimize() {
  iconic_ = true;
  client_->hide();
  resize(IconicSize());
  update();
}

QSize TMarketFrame::FitControls() {
  // Recorded only once, before anything has been resized, so repeated restores start from the
  // original places and growth does not accumulate.
  if (places_.empty())
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      places_.emplace_back(control, control->geometry());
  QSize needed(0, 0);
  // Each control placed so far: its documented place and where it went.
  std::vector<std::pair<QRect, QRect>> done;
  for (const auto& [control, place] : places_) {
    // Applies the style and its font first; the size hint could otherwise be measured without
    // them.
    control->ensurePolished();
    QSize size = place.size().expandedTo(control->sizeHint());
    if (auto found = reserved_.find(control); found != reserved_.end())
      size.setWidth(
          std::max(size.width(), control->fontMetrics().horizontalAdvance(found->second) + 4));
    // Only controls placed earlier can push this one. If the first label grows from 200 to 230
    // wide, its right edge is 10 + 230 - 1 = 239, so the status label moves from x 200 to 245. An
    // ungrown label pushes nothing, although the two original places overlap.
    QRect rect(place.topLeft(), size);
    // A neighbour to the left on the same row that grew pushes this one past it.
    for (const auto& [otherPlace, other] : done)
      if (other != otherPlace && other.top() <= rect.bottom() && rect.top() <= other.bottom() &&
          otherPlace.left() < place.left() && other.right() >= rect.left())
        rect.moveLeft(other.right() + 6);
    control->setGeometry(rect);
    done.emplace_back(place, rect);
    // Controls still at their original place ask for no room, so an empty size means the standard
    // window is enough. QRect's right and bottom are inclusive, hence 11 for a margin of 10: a
    // right edge at 344 needs width 355.
    if (rect != place) needed = needed.expandedTo(QSize(rect.right() + 11, rect.bottom() + 11));
  }
  return needed;
}

void TMarketFrame::Restore() {
  iconic_ = false;
  const QSize needed = FitControls();
  int caption = CaptionHeight();
  // The needed size is the client's, so borders and caption are added: 355 becomes 357, which
  // exceeds the standard 300.
  resize(std::max(TMarketWindow::kWidth, needed.width() + 2 * kBorder),
         std::max(TMarketWindow::kHeight, needed.height() + 2 * kBorder + caption));
  client_->setGeometry(kBorder, kBorder + caption, width() - 2 * kBorder,
                       height() - 2 * kBorder - caption);
  client_->show();
  raise();
  update();
}

void TMarketFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  QIcon icon = windowIcon();
  if (iconic_) {
    // The icon with its caption under it; the chart shows through around it.
    painter.drawPixmap((width() - kIconSize) / 2, 0, icon.pixmap(kIconSize, kIconSize));
    QRect text(0, kIconSize + 2, width(), height() - kIconSize - 2);
    painter.fillRect(text, colours.color(QPalette::Highlight));
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(text, Qt::AlignCenter, caption_);
    return;
  }
  painter.fillRect(rect(), colours.color(QPalette::Window));
  painter.setPen(colours.color(QPalette::WindowText));
  // A one-pixel outline extends one pixel past the rectangle's size, so it is shrunk to keep the
  // right and bottom edges inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  int caption = CaptionHeight();
  QRect bar(kBorder, kBorder, width() - 2 * kBorder, caption);
  painter.fillRect(bar, colours.color(QPalette::Highlight));
  painter.drawPixmap(bar.left() + 2, bar.top() + (caption - kSmallIconSize) / 2,
                     icon.pixmap(kSmallIconSize, kSmallIconSize));
  painter.setPen(colours.color(QPalette::HighlightedText));
  painter.drawText(bar.adjusted(kSmallIconSize + 4, 0, -caption, 0), Qt::AlignCenter, caption_);
  // The minimise box: a button face with a triangle pointing down.
  QRect box = MinimizeBox().adjusted(1, 1, -1, -1);
  painter.fillRect(box, colours.color(QPalette::Button));
  painter.setPen(colours.color(QPalette::ButtonText));
  painter.setBrush(colours.color(QPalette::ButtonText));
  QPoint centre = box.center();
  int half = box.width() / 4;
  // With a caption height of 20 the inner box is 18 wide and half is 4, giving corners at (-4,-2),
  // (4,-2) and (0,3) from the centre.
  const QPoint triangle[] = {centre + QPoint(-half, -half / 2), centre + QPoint(half, -half / 2),
                             centre + QPoint(0, half / 2 + 1)};
  painter.drawPolygon(triangle, 3);
}

void TMarketFrame::mousePressEvent(QMouseEvent* event) {
  if (!iconic_ && event->button() == Qt::LeftButton &&
      MinimizeBox().contains(event->position().toPoint())) {
    Minimize();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TMarketFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  if (iconic_ && event->button() == Qt::LeftButton) {
    Restore();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}
