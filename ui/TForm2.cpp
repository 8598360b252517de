/*
 * Builds the information dialog as a fixed-size teal tool window with hand-placed widgets, then
 * fills in figures from a map. The constructor lays out a sunken panel holding a picture, the
 * title and the version, then six caption/value rows. It stores each value label in its member
 * through a pointer. FillStatistics writes into those labels, so it must be called after
 * construction.
 */
#include "ui/TForm2.h"

#include <QPixmap>

#include "core/rules/MapStatistics.h"
#include "ui/PixelLayout.h"
#include "ui/ProgramInfo.h"
#include "ui/pictures/TGlyphs.h"
#include "ui/QtText.h"

namespace vr {
namespace {

const QColor kTeal(0, 128, 128);
const QColor kAqua(0, 255, 255);

QLabel* Text(QWidget* parent, const char* name, const QString& text, int x, int y) {
  QLabel* label = Label(parent, text, x, y);
  label->setObjectName(name);
  return label;
}

void Paint(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  w->setPalette(p);
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("Form2");
  setWindowTitle(ToQString(u8"Информация"));
  UsePixelLayoutFont(*this);
  setFixedSize(242, 349);
  setAutoFillBackground(true);
  Paint(this, QPalette::Window, kTeal);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(16, 16, 209, 89);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(12, 19, 50, 50);
  Image1->setPixmap(QPixmap::fromImage(Glyphs().Form2Image1));
  StaticText1 = Text(Panel1, "StaticText1", ToQString(u8"Карта мира Vornhal"), 76, 26);
  StaticText2 =
      Text(Panel1, "StaticText2", ToQString(u8"Версия         ") + kProgramVersion, 76, 48);
  Paint(StaticText1, QPalette::WindowText, kAqua);
  Paint(StaticText2, QPalette::WindowText, kAqua);

  struct TRow {
    const char* LabelName;
    const char8_t* Label;
    const char* ValueName;
    QLabel** Value;
  };
  // Each row pairs a caption with the member that receives its value label; the first row's value
  // is the file name, which is placed again below.
  const TRow rows[] = {
      {"StaticText4", u8"Карта", "StaticText15", &StaticText15},
      {"StaticText5", u8"Освоенных локаций", "StaticText10", &StaticText10},
      {"StaticText6", u8"Из них застроено", "StaticText11", &StaticText11},
      {"StaticText7", u8"Проведено дорог", "StaticText12", &StaticText12},
      {"StaticText8", u8"Шахт с ресурсами", "StaticText13", &StaticText13},
      {"StaticText9", u8"Телепорталов", "StaticText14", &StaticText14},
  };
  // Rows start at y 128 and step by 24, so the sixth lands at 128 + 5 × 24 = 248.
  int y = 128;
  for (const TRow& row : rows) {
    Text(this, row.LabelName, ToQString(row.Label), 16, y);
    *row.Value = Text(this, row.ValueName, QString(), 160, y);
    y += 24;
  }
  // The file name has the whole row to the right of its label.
  StaticText15->setGeometry(56, 128, 170, StaticText15->sizeHint().height());

  BitBtn1 = new QPushButton(QIcon(QPixmap::fromImage(Glyphs().OkGlyph)), "OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(151, 312, 75, 25);
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm2::FillStatistics(const TMap& map, const std::string& fileName) {
  const TMapStatistics s = CountMapStatistics(map);
  StaticText10->setText(QString::number(s.Explored));
  StaticText11->setText(QString::number(s.Buildings));
  StaticText12->setText(QString::number(s.Roads));
  StaticText13->setText(QString::number(s.Mines));
  StaticText14->setText(QString::number(s.Portals));
  // A path too long for its row keeps its start and the file's own name at
  // its end; the whole of it is in the tooltip.
  const QString name = PathToQString(fileName);
  // The elision uses the 170-pixel width set in the constructor, so a longer path is shortened in
  // the middle to fit that width.
  StaticText15->setText(
      StaticText15->fontMetrics().elidedText(name, Qt::ElideMiddle, StaticText15->width()));
  StaticText15->setToolTip(name);
  StaticText15->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Each count label is shrunk or grown to fit its number; StaticText15 is left out so that it
  // keeps the width its elided text was measured against.
  for (QLabel* value : {StaticText10, StaticText11, StaticText12, StaticText13, StaticText14})
    value->adjustSize();
}

}  // namespace vr
