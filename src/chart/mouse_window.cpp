#include "chart/mouse_window.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <initializer_list>

#include "chart/chart_scene.h"
#include "chart/qt_canvas.h"
#include "chart/readout_text.h"
#include "platform/latin1.h"

TMouseWindow::TMouseWindow(QWidget* parent, const QString& title) : QFrame(parent) {
  setObjectName("MouseWindow");
  setWindowTitle(title);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  // The strip's background is the desktop's window colour for text, even
  // over the chart area's paper white.
  // (Every role set, so that the chart area's own palette is not inherited.)
  QPalette desktop = QApplication::palette();
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      desktop.setColor(g, r, desktop.color(g, r));
    }
  setPalette(desktop);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setMouseTracking(true);
  // The application's font: 9 points, the documented 12 pixels, by default.
  setFont(QApplication::font());
  setGeometry(1, 100, 610, 10);
  hide();

  MarketStatic = AddStatic(kMarketId, "", 545, 15, 50, 15);
  DayStatic = AddStatic(kDayId, "", 0, 0, 70, 15);
  DateStatic = AddStatic(kDateId, "Date:", 0, 15, 80, 15);
  OpenStatic = AddStatic(kOpenId, "", 150, 15, 60, 15);
  CloseStatic = AddStatic(kCloseId, "", 230, 15, 60, 15);
  // The change and volume fields are as wide as the room up to the next
  // field, to hold "- 12.5 %" and a volume of millions.
  ChangeStatic = AddStatic(kChangeId, "", 330, 15, 75, 15);
  VolumeStatic = AddStatic(kVolumeId, "", 410, 15, 130, 15);
  HighStatic = AddStatic(kHighId, "", 230, 15, 0, 15);
  LowStatic = AddStatic(kLowId, "", 230, 15, 0, 15);
  HighStatic->hide();
  LowStatic->hide();
  noteHead_ = new QLabel(this);
  noteSpan_ = new QLabel(this);
  for (QLabel* label : {noteHead_, noteSpan_}) {
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
  }
  // The head reads as a label of the strip's first row, the span as a value.
  QPalette grey = noteHead_->palette();
  grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
  noteHead_->setPalette(grey);
}

void TMouseWindow::SetHighLowShown(bool shown) {
  if (shown == highLowShown_) return;
  highLowShown_ = shown;
  HighStatic->setVisible(shown);
  LowStatic->setVisible(shown);
  if (isVisible()) {
    ShowAt(placedX_, y());
  } else {
    Relayout();
  }
}

void TMouseWindow::SetNote(const std::string& head, const std::string& span) {
  const bool wanted = !head.empty() || !span.empty();
  const bool had = !noteHead_->text().isEmpty() || !noteSpan_->text().isEmpty();
  noteHead_->setText(Latin1(head));
  noteSpan_->setText(Latin1(span));
  // The strip changes size only as the note comes and goes: its room is
  // that of the longest texts, not of these.
  if (wanted != had && isVisible()) ShowAt(placedX_, y());
}

QLabel* TMouseWindow::AddStatic(int id, const char* text, int x, int y, int width, int height) {
  auto* label = new QLabel(Latin1(text), this);
  label->setProperty("controlId", id);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  // Positions are in the strip's client area, inside its border.
  label->setGeometry(x + frameWidth(), y + frameWidth(), width, height);
  return label;
}

QLabel* TMouseWindow::Static(int id) const {
  for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->property("controlId").toInt() == id) return label;
  return nullptr;
}

// The chart's labels keep clear of the strip by these sizes.
static_assert(TMouseWindow::kWidth == kReadoutWidth && TMouseWindow::kHeight == kReadoutHeight);

void TMouseWindow::ShowAt(int x, int y) {
  show();
  placedX_ = x;
  setGeometry(QRect(QPoint(x, y), Relayout()));
  update();
}

QLabel* TMouseWindow::ValueStatic(std::size_t field) const {
  const std::array<QLabel*, kReadoutFields> statics = {DateStatic,   nullptr,      OpenStatic,
                                                       HighStatic,   LowStatic,    CloseStatic,
                                                       ChangeStatic, VolumeStatic, MarketStatic};
  return statics[field];
}

QSize TMouseWindow::Relayout() {
  const QFontMetrics metrics(font());
  const auto widest = [&](std::initializer_list<const char*> texts) {
    int width = 0;
    for (const char* text : texts) width = std::max(width, metrics.horizontalAdvance(text));
    return width;
  };
  // What each field must hold: its label or its widest value. The code has
  // the documented room and is squeezed into it when longer.
  const std::array<int, kReadoutFields> needed = {
      widest({"Wednsday", "Date:", "28 / 12 / 97"}),
      46,
      widest({"Open:", "999999.999"}),
      highLowShown_ ? widest({"High:", "999999.999"}) : 0,
      highLowShown_ ? widest({"Low:", "999999.999"}) : 0,
      widest({"Close:", "999999.999"}),
      widest({"%", "- 99.9 %"}),
      widest({"Volume (100s):", "999999999"}),
      widest({"Market:", "- 99.9 %", "NoDat"}),
  };
  const int border = 2 * frameWidth();
  // A parent not shown yet has no width to go by; its first layout places
  // the strip again.
  const QWidget* parent = parentWidget();
  const int room =
      parent && parent->window()->isVisible() ? parent->width() - placedX_ - border : 1 << 20;
  layout_ = LayOutReadout(needed, 4, std::max(room, 1));
  layout_.RowHeight = std::max(kReadoutRowHeight, metrics.height() + 1);
  const int row = layout_.RowHeight;
  const QPoint inside(frameWidth(), frameWidth());
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    const TReadoutField& field = layout_.Fields[i];
    const int top = field.Band * 2 * row;
    if (QLabel* value = ValueStatic(i))
      value->setGeometry(QRect(inside + QPoint(field.X, top + row), QSize(field.Width, row)));
  }
  const TReadoutField& day = layout_.Fields[0];
  DayStatic->setGeometry(QRect(inside + QPoint(day.X, day.Band * 2 * row), QSize(day.Width, row)));
  // The note follows the last field of a single band, when the parent has
  // room for it; otherwise the strip is as it is without one.
  constexpr int kNoteGap = 8;
  const int noteWidth = widest({"Newest of 99999 days", "from 28 / 12 / 97"});
  const bool note = !noteHead_->text().isEmpty() || !noteSpan_->text().isEmpty();
  const bool fits = layout_.Bands == 1 && layout_.Width + kNoteGap + noteWidth <= room;
  int width = layout_.Width;
  if (note && fits) {
    noteHead_->setGeometry(QRect(inside + QPoint(width + kNoteGap, 0), QSize(noteWidth, row)));
    noteSpan_->setGeometry(QRect(inside + QPoint(width + kNoteGap, row), QSize(noteWidth, row)));
    width += kNoteGap + noteWidth;
  }
  noteHead_->setVisible(note && fits);
  noteSpan_->setVisible(note && fits);
  update();
  return {width + border, layout_.Bands * 2 * row + border};
}

void TMouseWindow::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  // A new font while shown: the fields and the strip's size follow it.
  if (event->type() == QEvent::FontChange && DayStatic && window()->isVisible() && isVisible())
    ShowAt(placedX_, y());
}

void TMouseWindow::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.translate(contentsRect().topLeft());
  TQtCanvas canvas(painter, palette().color(QPalette::Base));
  PaintReadoutLabels(canvas, CodeText, layout_);
}

void TMouseWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
}
void TMouseWindow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}
void TMouseWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
}
