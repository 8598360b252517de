// Filling the side panel from the current location.
#include "app/QtText.h"
#include "app/TForm1.h"

namespace vr {

void TForm1::ShowCurrentLocation() {
  const int x = View.CurrentX, y = View.CurrentY;
  TMap& map = *Map_;
  // Updating stays true from before the first widget is filled until after the description is in.
  View.Updating = true;
  const bool flags[5] = {map.HasRoad(x, y), map.HasDome(x, y), map.HasMine(x, y),
                         map.HasPortal(x, y), map.HasBuildings(x, y)};
  for (int i = 0; i < 5; ++i)
    Side.CheckListBox1->item(i)->setCheckState(flags[i] ? Qt::Checked : Qt::Unchecked);
  const unsigned monsters = map.GetMonsters(x, y);
  // The low four bits of the monster value set the four boxes, bit 0 the first; for example, 5
  // checks boxes 0 and 2.
  for (int i = 0; i < 4; ++i)
    Side.CheckListBox2->item(i)->setCheckState((monsters >> i) & 1 ? Qt::Checked : Qt::Unchecked);
  Side.cbDanger->setCurrentIndex(static_cast<int>(map.GetDanger(x, y)));
  Side.spRadiation->setValue(static_cast<int>(map.GetRadiation(x, y)));
  for (QPushButton* b : Side.Ground) b->setText(QString());
  // All terrain buttons were blanked above, so an unexplored location shows no X; the terrain is
  // read only for an explored one.
  if (!map.IsUnexplored(x, y)) Side.Ground[map.GetTerrain(x, y)]->setText("X");
  setWindowTitle(QString("%1 : %2").arg(x).arg(y));
  Side.eX->setText(QString::number(x));
  Side.eY->setText(QString::number(y));
  Description.Memo1->clear();
  for (const Cp1251& line : map.Lines(x, y)) Description.Memo1->appendPlainText(Cp1251ToQString(line));
  View.Updating = false;
}

}  // namespace vr
