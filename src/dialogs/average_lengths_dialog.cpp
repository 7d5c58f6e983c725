/*
 * Puts one spin box per moving average in a form, filled from the caller's lengths, and reads the
 * boxes back live, whether or not the dialog was accepted.
 */
#include "dialogs/average_lengths_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "store/average_length.h"

TAverageLengthsDialog::TAverageLengthsDialog(QWidget* parent, const std::array<int32_t, 2>& lengths)
    : QDialog(parent) {
  setWindowTitle("Moving Average Lengths");
  auto* form = new QFormLayout(this);
  const char* labels[2] = {"&First average:", "&Second average:"};
  for (int which = 0; which < 2; ++which) {
    auto* box = new QSpinBox(this);
    // The range has to come before the value: a new QSpinBox stops at 99, so a length of 200 set
    // first would be cut to 99.
    box->setRange(kMinAverageLength, kMaxAverageLength);
    box->setSuffix(" days");
    box->setValue(lengths[which]);
    form->addRow(labels[which], box);
    boxes_[which] = box;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

std::array<int32_t, 2> TAverageLengthsDialog::Lengths() const {
  return {boxes_[0]->value(), boxes_[1]->value()};
}
