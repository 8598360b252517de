/*
 * Extends the spin box's range down to the kNoNumber sentinel. Text that the base validator calls
 * Intermediate, such as an empty box or a lone sign, is then accepted and maps to kNoNumber.
 * textFromValue keeps that text on screen instead of a number. Arrow steps start from the stored
 * value and are clamped to 0..kRadiation.Max(). The edited signal fires for typed text through
 * textChanged, and for a step when the text changes.
 */
#include "ui/TRadiationSpin.h"

#include <algorithm>

#include "core/map/CellLayout.h"

namespace vr {

TRadiationSpin::TRadiationSpin(QWidget* parent) : QSpinBox(parent) {
  // With kNoNumber inside the range, the sentinel is a legal value; typed numbers up to 9999 are
  // accepted.
  setRange(kNoNumber, 9999);
  connect(lineEdit(), &QLineEdit::textChanged, this, &TRadiationSpin::edited);
}

void TRadiationSpin::stepBy(int steps) {
  // From the stored value: a text that is no number is stored as 0.
  const QString before = text();
  // From kNoNumber, -1000, one step up gives max(-1000, 0) + 1 = 1.
  setValue(std::clamp(std::max(value(), 0) + steps, 0, static_cast<int>(cell::kRadiation.Max())));
  // setValue writes the text with the editor's signals blocked.
  if (text() != before) emit edited();
}

QAbstractSpinBox::StepEnabled TRadiationSpin::stepEnabled() const {
  // Both arrows stay enabled at the ends; stepBy does the clamping.
  return StepUpEnabled | StepDownEnabled;
}

bool TRadiationSpin::IsNoNumber(const QString& text) const {
  QString copy = text;
  int pos = 0;
  return QSpinBox::validate(copy, pos) == QValidator::Intermediate;
}

QValidator::State TRadiationSpin::validate(QString& text, int& pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  // Promoting Intermediate keeps a half-typed text instead of having the box fix it up when it
  // loses focus.
  return state == QValidator::Intermediate ? QValidator::Acceptable : state;
}

int TRadiationSpin::valueFromText(const QString& text) const {
  return IsNoNumber(text) ? kNoNumber : QSpinBox::valueFromText(text);
}

QString TRadiationSpin::textFromValue(int value) const {
  const QString shown = lineEdit()->displayText();
  // The sentinel alone cannot tell "" from "-", so the text already shown is kept.
  if (value == kNoNumber && IsNoNumber(shown)) return shown;
  return QSpinBox::textFromValue(value);
}

}  // namespace vr
