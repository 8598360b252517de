// The side panel: filling it from the current location and writing its
// controls back into the map; its terrain buttons in the terrain colours.
#include "ui/QtText.h"
#include "ui/TForm1.h"
#include "core/rules/Description.h"

namespace vr {

void TForm1::ConnectSidePanel() {
  for (int t = 0; t < 4; ++t)
    connect(Side.Ground[t], &QPushButton::clicked, this, [this, t] { GroundClick(t); });
  connect(Side.imgEmpty, &TClickLabel::clicked, this, &TForm1::imgEmptyClick);
  connect(Side.CheckListBox1, &TCheckListBox::ClickCheck, this, &TForm1::CheckListBox1ClickCheck);
  // A box toggled from the keyboard is written too: only a click would be,
  // and the tick shown would be lost at the next refresh.
  connect(Side.CheckListBox2, &TCheckListBox::Clicked, this, &TForm1::CheckListBox2Click);
  connect(Side.CheckListBox2, &TCheckListBox::ClickCheck, this, &TForm1::CheckListBox2Click);
  connect(Side.cbDanger, &QComboBox::currentIndexChanged, this, &TForm1::cbDangerChange);
  connect(Side.spRadiation, &TRadiationSpin::edited, this, &TForm1::spRadiationChange);
  connect(Side.eX, &QLineEdit::textChanged, this, &TForm1::eXChange);
  connect(Side.eY, &QLineEdit::textChanged, this, &TForm1::eXChange);
  connect(Description.Panel7, &TClickLabel::clicked, this, &TForm1::Panel7Click);
}

void TForm1::ColorGroundButtons() {
  for (unsigned t = 0; t < Side.Ground.size(); ++t) {
    const TColor c = TerrainColor(Settings, t);
    Side.Ground[t]->setStyleSheet(QString("QPushButton { background-color: rgb(%1, %2, %3); "
                                          "border: 1px solid gray; } "
                                          "QPushButton:focus { border: 2px solid "
                                          "palette(highlight); }")
                                      .arg(RedOf(c))
                                      .arg(GreenOf(c))
                                      .arg(BlueOf(c)));
  }
}

void TForm1::ShowCurrentLocation() {
  const int x = View.CurrentX, y = View.CurrentY;
  const TMap& map = document_.Map();
  View.Updating = true;
  const bool flags[5] = {map.HasRoad(x, y), map.HasDome(x, y), map.HasMine(x, y),
                         map.HasPortal(x, y), map.HasBuildings(x, y)};
  for (int i = 0; i < 5; ++i)
    Side.CheckListBox1->SetChecked(i, flags[i]);
  const unsigned monsters = map.GetMonsters(x, y);
  for (int i = 0; i < 4; ++i)
    Side.CheckListBox2->SetChecked(i, (monsters >> i) & 1);
  Side.cbDanger->setCurrentIndex(static_cast<int>(map.GetDanger(x, y)));
  Side.spRadiation->setValue(static_cast<int>(map.GetRadiation(x, y)));
  for (QPushButton* b : Side.Ground) b->setText(QString());
  if (!map.IsUnexplored(x, y)) Side.Ground[map.GetTerrain(x, y)]->setText("X");
  setWindowTitle(QString("%1 : %2").arg(x).arg(y));
  Side.eX->setText(QString::number(x));
  Side.eY->setText(QString::number(y));
  const TLines& lines = map.Lines(x, y);
  Description.Memo1->setPlainText(
      Cp1251ToQString(JoinMemoText(std::vector<std::string_view>(lines.begin(), lines.end()))));
  View.Updating = false;
}

void TForm1::GroundClick(int terrain) { document_.SetTerrain(View.CurrentX, View.CurrentY, terrain); }

void TForm1::imgEmptyClick() { document_.SetUnexplored(View.CurrentX, View.CurrentY); }

void TForm1::CheckListBox1ClickCheck() {
  if (View.Updating) return;
  std::array<bool, 5> flags{};
  for (int i = 0; i < 5; ++i) flags[i] = Side.CheckListBox1->Checked(i);
  document_.SetFlags(View.CurrentX, View.CurrentY, flags);
}

void TForm1::CheckListBox2Click() {
  if (View.Updating) return;
  int bits = 0;
  for (int i = 0; i < 4; ++i)
    if (Side.CheckListBox2->Checked(i)) bits |= 1 << i;
  document_.SetMonsters(View.CurrentX, View.CurrentY, bits);
}

void TForm1::cbDangerChange() {
  if (View.Updating) return;
  document_.SetDanger(View.CurrentX, View.CurrentY, std::max(0, Side.cbDanger->currentIndex()));
}

void TForm1::spRadiationChange() {
  if (View.Updating) return;
  // Text that is no number counts as 0; a negative one is stored as 0 too,
  // since the byte also holds the location's mark.
  int32_t value = 0;
  if (!ParseInt32(QStringToCp1251(Side.spRadiation->text()), value)) value = 0;
  document_.SetRadiation(View.CurrentX, View.CurrentY, std::max(0, value));
}

void TForm1::Memo1Enter() {
  QPalette p = Description.Memo1->palette();
  p.setColor(QPalette::Base, palette().color(QPalette::Base));
  Description.Memo1->setPalette(p);
}

void TForm1::Memo1Exit() {
  QPlainTextEdit* memo = Description.Memo1;
  // The lines as typed, not as the box wraps them on screen.
  const QString text = memo->toPlainText();
  std::vector<Cp1251> lines = SplitMemoText(QStringToCp1251(text));
  const std::vector<Cp1251> kept = BlankContainedLines(lines);
  document_.SetDescription(View.CurrentX, View.CurrentY, kept);
  if (kept.size() != lines.size()) {
    // Blanked lines stay visible as a single space until the next refresh.
    QStringList shown;
    for (const Cp1251& line : lines) shown << Cp1251ToQString(line);
    memo->setPlainText(shown.join('\n') + (text.endsWith('\n') ? "\n" : ""));
  }
  QPalette p = memo->palette();
  p.setColor(QPalette::Base, ButtonFace());
  memo->setPalette(p);
}

}  // namespace vr
