#pragma once
#include <QSpinBox>

#include "ui/TSpinRange.h"

namespace vr {

// A spin edit whose text may hold any integer while it is typed; its value is
// read from the text by the range's rule, and the text is brought into the
// range when the focus leaves it, on Return, or when the box is hidden (the
// toolkit would put back the last value instead).
class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  TSpinEdit(const TSpinRange& range, QWidget* parent);
  // A value outside the range shows as the nearest bound.
  void SetValue(int64_t v);
  int Value() const;
  QLineEdit* Editor() const { return lineEdit(); }
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TSpinRange range_;
};

}  // namespace vr
