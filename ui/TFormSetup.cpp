/*
 * Builds the settings dialog with fixed pixel positions: scale and danger spin edits, nine colour
 * swatches in a group, four switches and three buttons. ShowSettings copies a TSettings into the
 * controls and ReadSettings copies them back; the colours live in colors_, and SetSwatchColor
 * updates both that array and the swatch's palette. A swatch click goes through PanelClick to the
 * colour picker of TDialogs. The defaults button fills the controls from fresh defaults and leaves
 * the caller's settings alone until it reads them back.
 */
#include "ui/TFormSetup.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

#include "ui/pictures/TGlyphs.h"
#include "ui/PixelLayout.h"
#include "ui/QtText.h"

namespace vr {
namespace {

// The swatches from top to bottom: their labels and the colours they show.
struct TSwatch {
  const char8_t* Label;
  // A pointer to member, so both copy loops reach the nine colour fields of any TSettings through
  // s.*Color.
  TColor TSettings::*Color;
};
// Entry i belongs to Panel[i], named Panel(i+1), at y = 20 + i*26; the loops run over exactly
// these nine.
constexpr TSwatch kSwatches[9] = {
    {u8"Дороги", &TSettings::ColorRoad},          {u8"Купол", &TSettings::ColorSafety},
    {u8"Трава", &TSettings::ColorRiver},          {u8"Песок", &TSettings::ColorDesert},
    {u8"Камни", &TSettings::ColorRock},           {u8"Прочее", &TSettings::ColorUnknow},
    {u8"Минисетка", &TSettings::ColorMiniGrid},   {u8"Основн. сетка", &TSettings::ColorGrid},
    {u8"Рамка региона", &TSettings::ColorRegionFrame},
};

QCheckBox* CheckBox(QWidget* parent, const char* name, const char8_t* text, int y) {
  auto* box = new QCheckBox(ToQString(text), parent);
  box->setObjectName(name);
  box->setGeometry(4, y, 170, 20);
  return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char8_t* text, QRect rect) {
  auto* b = new QPushButton(ToQString(text), parent);
  b->setObjectName(name);
  b->setGeometry(rect);
  return b;
}

}  // namespace

// dialogs_ is a reference, so the TDialogs must outlive this dialog.
TFormSetup::TFormSetup(TDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool), dialogs_(dialogs) {
  setObjectName("FormSetup");
  UsePixelLayoutFont(*this);
  setWindowTitle(ToQString(u8"Настройки"));
  setFixedSize(174, 497);

  Label(this, ToQString(u8"Масштаб"), 8, 12)->setToolTip(ToQString(u8"Масштаб карты"));
  SpinEdit1 = new TSpinEdit(kScaleSpin, this);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setGeometry(104, 8, 62, 22);
  SpinEdit1->setToolTip(ToQString(u8"Масштаб карты"));
  Label(this, ToQString(u8"Монстры"), 8, 40)
      ->setToolTip(ToQString(u8"Минимальный уровень заслонов, отображаемый на карте"));
  SpinEdit2 = new TSpinEdit(kDangerSpin, this);
  SpinEdit2->setObjectName("SpinEdit2");
  SpinEdit2->setGeometry(104, 36, 62, 22);
  SpinEdit2->setToolTip(ToQString(u8"Минимальный уровень заслонов, отображаемый на карте"));
  SpinEdit2->setFocusPolicy(Qt::ClickFocus);  // the Tab key passes it by

  auto* group = new QGroupBox(ToQString(u8"Цвета ландшафта"), this);
  group->setGeometry(4, 64, 166, 258);
  // The last swatch, i = 8, sits at y = 228 and ends at 248, inside the group's height of 258.
  for (int i = 0; i < 9; ++i) {
    auto* swatch = new TClickLabel(group);
    swatch->setObjectName(QString("Panel%1").arg(i + 1));
    swatch->setGeometry(10, 20 + i * 26, 36, 20);
    swatch->setFrameShape(QFrame::Panel);
    swatch->setFrameShadow(QFrame::Sunken);
    swatch->setAutoFillBackground(true);
    swatch->setCursor(Qt::PointingHandCursor);
    // i is captured by value, so each swatch reports its own index.
    connect(swatch, &TClickLabel::clicked, this, [this, i] { PanelClick(i); });
    Panel[i] = swatch;
    // The label sits 3 pixels below its swatch's top so that its text lines up with the swatch's
    // middle.
    Label(group, ToQString(kSwatches[i].Label), 54, 23 + i * 26);
  }

  cbMiniRoad = CheckBox(this, "cbMiniRoad", u8"Дороги на миникарте", 328);
  cbMiniGrid = CheckBox(this, "cbMiniGrid", u8"Сетка на миникарте", 350);
  cbRoad = CheckBox(this, "cbRoad", u8"Дорога на основ. карте", 372);
  cbGrid = CheckBox(this, "cbGrid", u8"Сетка на основной карте", 394);

  BitBtn3 = Button(this, "BitBtn3", u8"Стандартные настройки", QRect(8, 424, 158, 25));
  BitBtn1 = Button(this, "BitBtn1", u8"OK", QRect(8, 462, 76, 25));
  BitBtn1->setIcon(QIcon(QPixmap::fromImage(Glyphs().OkGlyph)));
  BitBtn1->setDefault(true);
  BitBtn2 = Button(this, "BitBtn2", u8"Cancel", QRect(90, 462, 76, 25));
  BitBtn2->setIcon(QIcon(QPixmap::fromImage(Glyphs().CancelGlyph)));
  // Escape still goes through QDialog::reject, which closes with 0 rather than kCancel.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(BitBtn3, &QPushButton::clicked, this, &TFormSetup::BitBtn3Click);
}

void TFormSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window gets its focus without a Tab, which would select: a scale
  // typed at once must replace the one shown, not add to it.
  // A window brought back from the task bar keeps what it had.
  if (event->spontaneous()) return;
  SpinEdit1->setFocus();
  SpinEdit1->selectAll();
}

void TFormSetup::ShowSettings(const TSettings& s) {
  SpinEdit1->SetValue(s.Scale);
  SpinEdit2->SetValue(s.Danger);
  // Each swatch shows the field its table entry points at, so the order of kSwatches decides which
  // panel shows which colour.
  for (int i = 0; i < 9; ++i) SetSwatchColor(i, s.*kSwatches[i].Color);
  cbMiniRoad->setChecked(s.ShowMiniRoad);
  cbMiniGrid->setChecked(s.ShowMiniGrid);
  cbRoad->setChecked(s.ShowRoad);
  cbGrid->setChecked(s.ShowGrid);
}

void TFormSetup::ReadSettings(TSettings& s) const {
  s.Scale = SpinEdit1->Value();
  s.Danger = SpinEdit2->Value();
  // Every one of the nine colours is written back, including those left unchanged, taken from
  // colors_ and not from the palettes.
  for (int i = 0; i < 9; ++i) s.*kSwatches[i].Color = SwatchColor(i);
  s.ShowMiniRoad = cbMiniRoad->isChecked();
  s.ShowMiniGrid = cbMiniGrid->isChecked();
  s.ShowRoad = cbRoad->isChecked();
  s.ShowGrid = cbGrid->isChecked();
}

void TFormSetup::PanelClick(int i) {
  const TColor c = SwatchColor(i);
  // When the picker returns nothing, the swatch keeps its colour; a chosen colour is stored from
  // its red, green and blue only.
  if (const auto chosen = dialogs_.PickColor(this, QColor(RedOf(c), GreenOf(c), BlueOf(c))))
    SetSwatchColor(i, Rgb(chosen->red(), chosen->green(), chosen->blue()));
}

void TFormSetup::BitBtn3Click() {
  TSettings defaults;  // Scale starts at its default
  // The defaults go into a local copy and only reach the controls, so Cancel afterwards changes
  // nothing.
  SetDefaultSettings(defaults);
  ShowSettings(defaults);
}

TColor TFormSetup::SwatchColor(int i) const { return colors_[i]; }

void TFormSetup::SetSwatchColor(int i, TColor c) {
  // The value is stored before it is painted, so SwatchColor returns it exactly as given.
  colors_[i] = c;
  QPalette p = Panel[i]->palette();
  // The Window role is what the auto-filled background of the swatch paints.
  p.setColor(QPalette::Window, QColor(RedOf(c), GreenOf(c), BlueOf(c)));
  Panel[i]->setPalette(p);
}

}  // namespace vr
