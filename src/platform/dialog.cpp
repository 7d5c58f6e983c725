/*
 * Turns a dialog template into Qt widgets in a window of fixed size, and shows message boxes. The
 * constructor creates the controls and records them by id in controls_, through which the text
 * accessors, focus notifications and resizing reach them. The first show runs SetupWindow, trims
 * list boxes to whole rows and, in a resizable dialog, records the base geometry; only from then
 * on does a resize move controls. Buttons and the title bar's close go to the virtual Ok, Cancel
 * and Command. Ordinary text crosses as Latin-1 bytes, file names in the file system's encoding,
 * each by its own accessors.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/latin1.h"

namespace {

// The old "Helv" and the system font become the desktop's sans-serif face.
QFont TemplateFont(const TDialogTemplate& t) {
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  // Without a font name the size is 9 points whatever FontSize says; otherwise it is one point
  // less than asked, but at least 7: 8 gives 7, 10 gives 9.
  font.setPointSize(t.FontName.empty() ? 9 : std::max(7, t.FontSize - 1));
  return font;
}

// Decodes as the inverse of encodeName in ItemFileName; read as Latin-1, a multi-byte character
// would show as several.
QString FileNameText(const std::string& name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

bool IsStatic(TControlKind kind) {
  return kind == TControlKind::Static || kind == TControlKind::CenteredStatic;
}

// A static text's "&x" underlines x and "&&" is a literal ampersand.
bool HasMnemonic(const std::string& text) {
  // Pairs are skipped whole, so "A&&B" has no mnemonic while "&&&x" has one. An ampersand at the
  // very end has nothing to underline and does not count.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

QString ShownText(const std::string& text) {
  QString shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops the ampersand and keeps what follows it: "&File" gives "File", "A&&B" gives "A&B". One
    // at the end of the text stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    // The cast keeps bytes above 127 from turning negative; as Latin-1 they equal their Unicode
    // code points.
    shown += QChar(static_cast<unsigned char>(text[i]));
  }
  return shown;
}

// Pixels per horizontal dialog unit. The unit is a quarter of the font's
// average character width, taken over the letters as the old platform did,
// or over the digits when those are wider (our edits mostly show dates).
// The templates were drawn for a narrower face than ours, so the unit then
// grows until every static text and button caption fits its control; the
// whole dialog keeps its proportions.
double HorizontalUnit(const TDialogTemplate& t, const QFontMetricsF& metrics) {
  const double letters =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
  const double digits = metrics.horizontalAdvance("0123456789") / 10.0;
  // The average is rounded to whole pixels before it is quartered: 7.3 becomes 7, a unit of 1.75.
  double unit = std::round(std::max(letters, digits)) / 4.0;
  for (const TControlTemplate& c : t.Controls) {
    // A width of zero would divide by zero below.
    if (c.Width <= 0 || c.Text.empty()) continue;
    // Stays 0 for edits and list boxes, which therefore never widen the unit.
    double needed = 0;
    if (IsStatic(c.Kind))
      needed = metrics.horizontalAdvance(ShownText(c.Text));
    else if (c.Kind == TControlKind::PushButton || c.Kind == TControlKind::DefaultPushButton)
      needed = metrics.horizontalAdvance(ShownText(c.Text)) + 2 * metrics.averageCharWidth();
    // A text of 83.2 pixels in a control 40 units wide needs 84 / 40 = 2.1 pixels a unit.
    unit = std::max(unit, std::ceil(needed) / c.Width);
  }
  return unit;
}

}  // namespace

// SetupWindow is not called here, since a virtual call from this constructor would not reach the
// subclass; showEvent calls it.
TDialog::TDialog(QWidget* parent, const TDialogTemplate& dialogTemplate) : QDialog(parent) {
  Build(dialogTemplate);
}

void TDialog::Build(const TDialogTemplate& t) {
  setWindowTitle(Latin1(t.Caption));
  setFont(TemplateFont(t));
  // Must follow setFont: the controls inherit that font, and the sizes below fit only its metrics.
  QFontMetricsF metrics(font());
  // A vertical unit is an eighth of the character height.
  const double unitX = HorizontalUnit(t, metrics);
  const double unitY = metrics.height() / 8.0;
  // Adding a half before the cast rounds to the nearest pixel: 10 units of 1.75 are 17.5, so 18.
  auto px = [&](int units, double unit) { return static_cast<int>(units * unit + 0.5); };
  setFixedSize(px(t.Width, unitX), px(t.Height, unitY));
  // The template's position counts from the parent's top left corner; without a parent the
  // placement is left to the desktop.
  if (parent()) move(parentWidget()->mapToGlobal(QPoint(px(t.X, unitX), px(t.Y, unitY))));

  std::vector<QWidget*> widgets;
  for (const TControlTemplate& c : t.Controls) {
    // Each kind must set this in the switch, as the code after it uses the pointer untested.
    QWidget* widget = nullptr;
    const QString text = Latin1(c.Text);
    switch (c.Kind) {
      case TControlKind::Static:
      case TControlKind::CenteredStatic: {
        auto* label = new QLabel(this);
        label->setAlignment(
            (c.Kind == TControlKind::CenteredStatic ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        // Keeps Qt from taking a text that looks like markup for rich text.
        label->setTextFormat(Qt::PlainText);
        // Without a buddy a label shows its ampersand; the buddy is set below.
        label->setText(HasMnemonic(c.Text) ? text : ShownText(c.Text));
        widget = label;
        break;
      }
      case TControlKind::Edit:
        widget = new QLineEdit(text, this);
        break;
      case TControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->setSortingEnabled((c.Style & kStyleSorted) != 0);
        if (c.Style & kStyleAlwaysVScroll) list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        if (c.Style & kStyleNotify) {
          // Copied because the lambdas outlive the template's loop variable.
          const int id = c.Id;
          // One click on another row calls ListNotify twice, for the row change and for the click,
          // so overrides must bear repeated calls.
          connect(list, &QListWidget::currentRowChanged, this, [this, id] { ListNotify(id); });
          connect(list, &QListWidget::itemClicked, this, [this, id] { ListNotify(id); });
          connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { ListNotify(id); });
          list->installEventFilter(this);
        }
        widget = list;
        break;
      }
      case TControlKind::PushButton:
      case TControlKind::DefaultPushButton: {
        auto* button = new QPushButton(text, this);
        // In a dialog Qt makes push buttons auto-default: one with the focus would take Enter away
        // from the template's default button.
        button->setAutoDefault(false);
        button->setDefault(c.Kind == TControlKind::DefaultPushButton);
        const int id = c.Id;
        connect(button, &QPushButton::clicked, this, [this, id] {
          if (id == kIdOk)
            Ok();
          else if (id == kIdCancel)
            Cancel();
          else
            Command(id);
        });
        widget = button;
        break;
      }
    }
    widget->setObjectName(QString("control%1").arg(c.Id));
    widget->setGeometry(px(c.X, unitX), px(c.Y, unitY), px(c.Width, unitX), px(c.Height, unitY));
    if (c.Style & kStyleDisabled) widget->setEnabled(false);
    // Controls with id -1 cannot be looked up and stay in place when the dialog is resized. Of two
    // controls with the same id, the first is kept.
    if (c.Id != -1) controls_.emplace(c.Id, widget);
    // One entry per template control in the same order, so the loop below can use one index for
    // both.
    widgets.push_back(widget);
  }

  // As on the old platform, a static text's mnemonic moves the focus to the
  // next control after it that is not a static text.
  for (std::size_t i = 0; i < t.Controls.size(); ++i) {
    if (!IsStatic(t.Controls[i].Kind) || !HasMnemonic(t.Controls[i].Text)) continue;
    // The cast holds because both static kinds were built as QLabel above.
    auto* label = static_cast<QLabel*>(widgets[i]);
    for (std::size_t j = i + 1; j < t.Controls.size(); ++j) {
      if (IsStatic(t.Controls[j].Kind)) continue;
      label->setBuddy(widgets[j]);
      break;
    }
    // No control follows to take the focus, so the ampersand is stripped rather than shown.
    if (!label->buddy()) label->setText(ShownText(t.Controls[i].Text));
  }
}

int TDialog::Execute() {
  setModal(true);
  // Any result other than kIdOk, a subclass's own value included, comes back as kIdCancel.
  return exec() == kIdOk ? kIdOk : kIdCancel;
}

// The dialog must have been created with new, and its pointer must not be used once it has closed,
// because Qt then deletes it.
void TDialog::ShowModeless() {
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, true);
  show();
}

QWidget* TDialog::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// An unknown id or a list box is passed over silently, as qobject_cast gives null for both.
void TDialog::SetItemText(int id, const std::string& text) {
  QWidget* widget = Control(id);
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(Latin1(text));
  else if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(Latin1(text));
  else if (auto* button = qobject_cast<QPushButton*>(widget))
    button->setText(Latin1(text));
}

// Reads labels and edits only; a button, a list box or an unknown id gives an empty string.
std::string TDialog::ItemText(int id) const {
  QWidget* widget = Control(id);
  QString text;
  if (auto* label = qobject_cast<QLabel*>(widget))
    text = label->text();
  else if (auto* edit = qobject_cast<QLineEdit*>(widget))
    text = edit->text();
  return Latin1Bytes(text);
}

void TDialog::SetItemFileName(int id, const std::string& name) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
    edit->setText(FileNameText(name));
  else if (auto* label = qobject_cast<QLabel*>(Control(id)))
    label->setText(FileNameText(name));
}

std::string TDialog::ItemFileName(int id) const {
  QString text;
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
    text = edit->text();
  else if (auto* label = qobject_cast<QLabel*>(Control(id)))
    text = label->text();
  const QByteArray bytes = QFile::encodeName(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Null when the id is unknown or belongs to another kind of control.
QListWidget* TDialog::ListBox(int id) const {
  return qobject_cast<QListWidget*>(Control(id));
}

void TDialog::EndDialog(int result) {
  done(result);
  // Deletion waits for the event loop, so the handler that called EndDialog can still return
  // through this object. A dialog run by Execute is not deleted here, and its controls can be read
  // afterwards.
  if (!isModal() && testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void TDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again after every hide; the flag is set before SetupWindow so that a nested
  // one does not repeat the setup.
  if (!setUp_) {
    setUp_ = true;
    SetupWindow();
    // After SetupWindow, which may fill the lists, and before the geometry is recorded, so that
    // resizing starts from the trimmed heights.
    ShowWholeRows();
    if (growingId_ != 0) {
      baseSize_ = size();
      for (const auto& [id, widget] : controls_) baseGeometry_[id] = widget->geometry();
      FollowSize();
    }
  }
}

void TDialog::MakeResizable(int growingId) {
  growingId_ = growingId;
  // Takes the size Build fixed as the minimum, then lifts the maximum that setFixedSize had set as
  // well.
  setMinimumSize(size());
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizeGripEnabled(true);
}

void TDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FollowSize();
}

void TDialog::FollowSize() {
  const auto growing = baseGeometry_.find(growingId_);
  // Nothing is recorded before the first show or in a fixed dialog, nor is an unknown growing id
  // ever found.
  if (growing == baseGeometry_.end()) return;
  const int dx = std::max(0, width() - baseSize_.width());
  const int dy = std::max(0, height() - baseSize_.height());
  const QRect grow = growing->second;
  // Every place is computed from the recorded base, not the present one, so repeated resizes add
  // up no error.
  for (const auto& [id, base] : baseGeometry_) {
    QWidget* widget = controls_.at(id);
    if (id == growingId_) {
      widget->setGeometry(base.adjusted(0, 0, dx, dy));
      continue;
    }
    // With a growing control at left 10 and 200 wide, the centre is 109: a control starting at 150
    // moves right, one at 20 stays. The two directions are judged separately.
    const int moveX = base.left() > grow.center().x() ? dx : 0;
    const int moveY = base.top() > grow.bottom() ? dy : 0;
    widget->setGeometry(base.translated(moveX, moveY));
  }
}

void TDialog::ShowWholeRows() {
  // As on the old platform, a list box shows whole entries only: it is made
  // as much shorter as the part of a row that would be cut off at its foot.
  for (const auto& [id, widget] : controls_) {
    auto* list = qobject_cast<QListWidget*>(widget);
    // An empty list has no row to measure.
    if (!list || list->count() == 0) continue;
    const int row = list->sizeHintForRow(0);
    const int frame = 2 * list->frameWidth();
    const int rows = (list->height() - frame) / std::max(1, row);
    // A list 100 high with a frame of 2 in all and rows of 17 holds 5 and becomes 87 high. One too
    // low for a single row keeps its height. The first row stands for all.
    if (rows > 0) list->resize(list->width(), rows * row + frame);
  }
}

// An override of Cancel must not call reject, which would lead straight back to it.
void TDialog::reject() {
  Cancel();
}

bool TDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // The event names only the widget, so its id is searched for. Only list boxes with
    // kStyleNotify have this filter installed by Build.
    for (const auto& [id, widget] : controls_)
      if (widget == watched) ListNotify(id);
  }
  return QDialog::eventFilter(watched, event);
}

namespace {

QMessageBox::Icon StandardIcon(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Critical:
      return QMessageBox::Critical;
    case TMessageKind::Information:
      return QMessageBox::Information;
    case TMessageKind::About:
      return QMessageBox::NoIcon;  // the program's icon instead, below
    case TMessageKind::Warning:
      break;
  }
  return QMessageBox::Warning;
}

void ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                    TMessageKind kind) {
  QMessageBox box(StandardIcon(kind), caption, text, QMessageBox::Ok, owner);
  // A message or file name containing markup is shown literally.
  box.setTextFormat(Qt::PlainText);
  if (kind == TMessageKind::About) {
    const QIcon icon = owner ? owner->windowIcon() : QApplication::windowIcon();
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(icon.pixmap(size, size));
  }
  // A plain OK, without the theme's button icon.
  box.button(QMessageBox::Ok)->setIcon(QIcon());
  box.exec();
}

}  // namespace

void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption,
                 TMessageKind kind) {
  ShowMessageBox(owner, Latin1(text), Latin1(caption), kind);
}

void ShowFileNameMessage(QWidget* owner, const std::string& name, const std::string& caption,
                         TMessageKind kind) {
  ShowMessageBox(owner, FileNameText(name), Latin1(caption), kind);
}
