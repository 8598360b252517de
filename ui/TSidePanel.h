#pragma once
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <array>

#include "ui/TCheckListBox.h"

namespace vr {

// A label that reports clicks, for the picture buttons of the panel. Given
// the focus, it shows a focus frame and Space or Enter presses it.
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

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

// The location editing controls below the minimap.
struct TSidePanel {
  QFrame* Panel1 = nullptr;
  TCheckListBox* CheckListBox1 = nullptr;  // road, dome, mine, portal, buildings
  QLabel* Label1 = nullptr;
  TRadiationSpin* spRadiation = nullptr;
  TClickLabel* imgEmpty = nullptr;
  // Indexed by terrain: Ground0 "Прочее" .. Ground3 "Песок".
  std::array<QPushButton*, 4> Ground{};
  QLabel* Label3 = nullptr;
  QLineEdit* eX = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* eY = nullptr;
  TCheckListBox* CheckListBox2 = nullptr;  // the four kinds of monsters
  QLabel* Label2 = nullptr;
  QComboBox* cbDanger = nullptr;
};

// The description lines and the mark toggle.
struct TDescriptionPanel {
  QFrame* Panel2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TClickLabel* Panel7 = nullptr;
  QLabel* imgAsterisk = nullptr;
};

TSidePanel BuildSidePanel(QWidget* form);
TDescriptionPanel BuildDescriptionPanel(QWidget* form);

}  // namespace vr
