#include "platform/dialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The old "Helv" and the system font become the desktop's sans-serif face.
QFont TemplateFont(const TDialogTemplate& t) {
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(t.FontName.empty() ? 9 : std::max(7, t.FontSize - 1));
  return font;
}

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TDialog::TDialog(QWidget* parent, const TDialogTemplate& dialogTemplate) : QDialog(parent) {
  Build(dialogTemplate);
}

void TDialog::Build(const TDialogTemplate& t) {
  setWindowTitle(Latin1(t.Caption));
  setFont(TemplateFont(t));
  QFontMetrics metrics(font());
  // Dialog units: a quarter of the average character width, an eighth of
  // the character height.
  const double unitX = metrics.averageCharWidth() / 4.0;
  const double unitY = metrics.height() / 8.0;
  auto px = [&](int units, double unit) { return static_cast<int>(units * unit + 0.5); };
  setFixedSize(px(t.Width, unitX), px(t.Height, unitY));
  if (parent()) move(parentWidget()->mapToGlobal(QPoint(px(t.X, unitX), px(t.Y, unitY))));

  for (const TControlTemplate& c : t.Controls) {
    QWidget* widget = nullptr;
    const QString text = Latin1(c.Text);
    switch (c.Kind) {
      case TControlKind::Static:
      case TControlKind::CenteredStatic: {
        auto* label = new QLabel(text, this);
        label->setAlignment((c.Kind == TControlKind::CenteredStatic ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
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
          const int id = c.Id;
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
        button->setAutoDefault(false);
        button->setDefault(c.Kind == TControlKind::DefaultPushButton);
        const int id = c.Id;
        connect(button, &QPushButton::clicked, this, [this, id] {
          if (id == kIdOk) Ok();
          else if (id == kIdCancel) Cancel();
        });
        widget = button;
        break;
      }
    }
    widget->setObjectName(QString("control%1").arg(c.Id));
    widget->setGeometry(px(c.X, unitX), px(c.Y, unitY), px(c.Width, unitX), px(c.Height, unitY));
    if (c.Style & kStyleDisabled) widget->setEnabled(false);
    if (c.Id != -1) controls_.emplace(c.Id, widget);
  }
}

int TDialog::Execute() {
  setModal(true);
  return exec() == kIdOk ? kIdOk : kIdCancel;
}

void TDialog::ShowModeless() {
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, true);
  show();
}

QWidget* TDialog::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void TDialog::SetItemText(int id, const std::string& text) {
  QWidget* widget = Control(id);
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(Latin1(text));
  else if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(Latin1(text));
  else if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(Latin1(text));
}

std::string TDialog::ItemText(int id) const {
  QWidget* widget = Control(id);
  QString text;
  if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
  else if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QListWidget* TDialog::ListBox(int id) const { return qobject_cast<QListWidget*>(Control(id)); }

void TDialog::EndDialog(int result) {
  done(result);
  if (!isModal() && testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void TDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!setUp_) {
    setUp_ = true;
    SetupWindow();
  }
}

void TDialog::reject() { Cancel(); }

bool TDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (const auto& [id, widget] : controls_)
      if (widget == watched) ListNotify(id);
  }
  return QDialog::eventFilter(watched, event);
}

void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, Latin1(caption), Latin1(text), QMessageBox::Ok, owner);
  box.exec();
}
