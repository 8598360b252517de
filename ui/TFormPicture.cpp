/*
 * Builds the save-picture dialog: two radio buttons choose between the on-screen map and the whole
 * world, a spin box holds the pixels per location that only the world uses, and a label shows the
 * size of the resulting picture. ShowChoice keeps the spin box's enabled state and the size label
 * in step with the choice. It runs on each toggle of the map button, on each change of the factor,
 * and once at the end of the constructor. The caller reads Kind and Factor after the dialog is
 * accepted.
 */
#include "ui/TFormPicture.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "render/WorldPicture.h"
#include "ui/QtText.h"

namespace vr {

TFormPicture::TFormPicture(QSize mapSize, QWidget* parent) : QDialog(parent), mapSize_(mapSize) {
  setObjectName("FormPicture");
  setWindowTitle(ToQString(u8"Сохранить изображение"));
  rbMap = new QRadioButton(ToQString(u8"&Карта, как на экране"), this);
  rbMap->setObjectName("rbMap");
  rbWorld =
      new QRadioButton(ToQString(u8"&Весь мир, по точке на локацию в цветах миникарты"), this);
  rbWorld->setObjectName("rbWorld");
  spFactor = new QSpinBox(this);
  spFactor->setObjectName("spFactor");
  spFactor->setRange(1, kMaxWorldPictureFactor);
  spFactor->setValue(2);
  lSize = new QLabel(this);
  lSize->setObjectName("lSize");
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* factor = new QFormLayout;
  // Under the world's choice, as a detail of it.
  factor->setContentsMargins(24, 0, 0, 0);
  factor->addRow(ToQString(u8"&Увеличение:"), spFactor);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rbMap);
  layout->addWidget(rbWorld);
  layout->addLayout(factor);
  layout->addWidget(lSize);
  layout->addWidget(Buttons);
  // The dialog takes the layout's own size and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The two buttons share a parent and are therefore exclusive, so rbMap toggles on either choice;
  // one connection covers both.
  connect(rbMap, &QRadioButton::toggled, this, &TFormPicture::ShowChoice);
  connect(spFactor, &QSpinBox::valueChanged, this, &TFormPicture::ShowChoice);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // When the world is checked here, rbMap never toggles, so the explicit ShowChoice below is what
  // fills the label.
  rbMap->setEnabled(!mapSize_.isEmpty());
  (mapSize_.isEmpty() ? rbWorld : rbMap)->setChecked(true);
  ShowChoice();
}

void TFormPicture::ShowChoice() {
  const bool world = rbWorld->isChecked();
  spFactor->setEnabled(world);
  // The side grows with the factor: a factor of 3 gives three times kWorldPictureSide on each
  // side.
  const int side = kWorldPictureSide * spFactor->value();
  const QSize size = world ? QSize(side, side) : mapSize_;
  lSize->setText(ToQString(u8"Размер: %1 x %2").arg(size.width()).arg(size.height()));
}

}  // namespace vr
