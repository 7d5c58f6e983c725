// View > Moving Average Lengths...: the lengths in trading days of the two
// moving averages, each from kMinAverageLength to kMaxAverageLength (the
// spin boxes hold no other value).
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QSpinBox;

class TAverageLengthsDialog : public QDialog {
  Q_OBJECT
 public:
  TAverageLengthsDialog(QWidget* parent, const std::array<int32_t, 2>& lengths);
  std::array<int32_t, 2> Lengths() const;
  QSpinBox* LengthBox(int which) const { return boxes_[which]; }

 private:
  std::array<QSpinBox*, 2> boxes_{};
};
