#pragma once
#include <QLineEdit>
#include <QSpinBox>

namespace vr {

// The radiation box: its arrows step within 0..63, typed values are taken
// as they are and limited when stored. It shows what the user entered until
// the next setValue, also a text that is no number yet (empty, a lone sign):
// such a text has a value of its own, kNoNumber, so that the box never puts
// an older number back on screen.
class TRadiationSpin : public QSpinBox {
  Q_OBJECT
 public:
  explicit TRadiationSpin(QWidget* parent);
  void stepBy(int steps) override;
  QLineEdit* Editor() const { return lineEdit(); }
 signals:
  // Every change by the user: a typed text, also one that is no number yet,
  // or a step.
  void edited();

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;

 private:
  static constexpr int kNoNumber = -1000;
  bool IsNoNumber(const QString& text) const;
};

}  // namespace vr
