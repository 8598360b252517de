#include "ui/TSpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "ui/QtText.h"

namespace vr {

TSpinEdit::TSpinEdit(const TSpinRange& range, QWidget* parent) : QSpinBox(parent), range_(range) {
  // The box itself accepts every integer, so that 100 can be typed and
  // become the maximum instead of being refused key by key.
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  SetValue(range.Min);
}

void TSpinEdit::SetValue(int64_t v) {
  const int clamped = range_.Clamp(v);
  setValue(clamped);
  // setValue leaves an emptied text alone when the value stays the same.
  lineEdit()->setText(textFromValue(clamped));
}

int TSpinEdit::Value() const { return range_.Read(QStringToCp1251(lineEdit()->text())); }

void TSpinEdit::stepBy(int steps) { SetValue(range_.Stepped(Value(), steps)); }

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  const int v = Value();
  StepEnabled e = StepNone;
  if (v > range_.Min) e |= StepDownEnabled;
  if (v < range_.Max) e |= StepUpEnabled;
  return e;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // Return closes the dialog with what the text says; the toolkit would
  // first put back the last value it took for valid.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) SetValue(Value());
  QSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  SetValue(Value());
  QSpinBox::focusOutEvent(event);
}

void TSpinEdit::hideEvent(QHideEvent* event) {
  SetValue(Value());
  QSpinBox::hideEvent(event);
}

}  // namespace vr
