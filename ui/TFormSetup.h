#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <array>

#include "core/view/Settings.h"
#include "ui/TDialogs.h"
#include "ui/TClickLabel.h"
#include "ui/TSpinEdit.h"

namespace vr {

// The settings dialog. It works on its controls only; the caller reads them
// back into the settings when it closed with OK.
class TFormSetup : public QDialog {
  Q_OBJECT
 public:
  // What the dialog closes with.
  enum : int { kOk = 1, kCancel = 2 };

  TFormSetup(TDialogs& dialogs, QWidget* parent);

  // Scale, Danger, the nine colours and the four switches into the controls.
  void ShowSettings(const TSettings& s);
  // The controls back into the same settings; the others stay.
  void ReadSettings(TSettings& s) const;

  void PanelClick(int i);  // Panel1Click .. Panel9Click, i = 0 .. 8
  void BitBtn3Click();

  TSpinEdit* SpinEdit1 = nullptr;  // Scale
  TSpinEdit* SpinEdit2 = nullptr;  // Danger
  std::array<TClickLabel*, 9> Panel{};  // Panel1 .. Panel9
  QCheckBox* cbMiniRoad = nullptr;
  QCheckBox* cbMiniGrid = nullptr;
  QCheckBox* cbRoad = nullptr;
  QCheckBox* cbGrid = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel
  QPushButton* BitBtn3 = nullptr;  // the defaults

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TColor SwatchColor(int i) const;
  void SetSwatchColor(int i, TColor c);

  TDialogs& dialogs_;
  // The swatches' colours as they were given or chosen. The swatch itself
  // shows 24 bits only, so a value from config.cfg outside them would come
  // back changed.
  std::array<TColor, 9> colors_{};
};

}  // namespace vr
