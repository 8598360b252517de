#pragma once
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QSize>
#include <QSpinBox>

namespace vr {

// Which picture "Сохранить изображение..." makes: the main map as it is on
// the screen, or the whole world at a whole number of pixels per location.
class TFormPicture : public QDialog {
  Q_OBJECT
 public:
  enum class TKind { Map, World };

  // `mapSize` is the size of the main map on the screen; an empty size when
  // the window shows none, which leaves only the world to choose.
  TFormPicture(QSize mapSize, QWidget* parent);

  TKind Kind() const { return rbWorld->isChecked() ? TKind::World : TKind::Map; }
  int Factor() const { return spFactor->value(); }

  QRadioButton* rbMap = nullptr;
  QRadioButton* rbWorld = nullptr;
  QSpinBox* spFactor = nullptr;  // pixels per location, for the world
  QLabel* lSize = nullptr;       // the size of the chosen picture
  QDialogButtonBox* Buttons = nullptr;

 private:
  void ShowChoice();
  QSize mapSize_;
};

}  // namespace vr
