#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace vr {

// The route dialog: the start and the end of a route. The caller fills the
// four edits, runs it modally and reads them back after "Найти путь".
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  // What the dialog closes with; anything else is a plain close.
  enum : int { kFind = 1, kClear = 5 };

  explicit TForm4(QWidget* parent);

  // Enables "Найти путь" only for four integers in -180..180 whose start
  // differs from their end; says nothing either way.
  void Edit1Change();

  QLineEdit* Edit1 = nullptr;  // start X
  QLineEdit* Edit2 = nullptr;  // start Y
  QLineEdit* Edit3 = nullptr;  // end X
  QLineEdit* Edit4 = nullptr;  // end Y
  QPushButton* BitBtn2 = nullptr;  // "Найти путь"
  QPushButton* BitBtn1 = nullptr;  // "Очистить карту"

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace vr
