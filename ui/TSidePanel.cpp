/*
 * Builds the side panels as plain structs of widget pointers: each is a frame parented to the
 * form, and its children sit at fixed pixel positions. BuildSidePanel makes the location editor:
 * the feature list, the radiation box, the clear picture, four terrain buttons, the coordinates,
 * the monster list and the danger level. BuildDescriptionPanel makes the description memo and the
 * mark toggle. No signals are connected here, so the caller wires every control. The focus
 * policies let Tab reach the controls while a click leaves the keys with the map.
 */
#include "ui/TSidePanel.h"

#include "core/map/CellLayout.h"
#include "core/view/TGeometry.h"
#include "render/pictures/TPictures.h"
#include "ui/PixelLayout.h"
#include "ui/QtText.h"

namespace vr {
namespace {

TCheckListBox* CheckList(QWidget* parent, const char* name, QRect rect,
                         std::initializer_list<const char8_t*> items) {
  QStringList texts;
  for (const char8_t* text : items) texts << ToQString(text);
  auto* list = new TCheckListBox(texts, parent);
  list->setObjectName(name);
  list->setGeometry(rect);
  return list;
}

QLineEdit* CoordinateBox(QWidget* parent, const char* name, int x, int y) {
  // The box starts at "0"; four characters hold "-180".
  auto* edit = new QLineEdit("0", parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, 40, 21);
  edit->setMaxLength(4);
  return edit;
}

// A separator is a raised panel 2 pixels thick, upright or flat by the shape of its rectangle.
void Separator(QWidget* parent, QRect rect) {
  auto* line = new QFrame(parent);
  line->setGeometry(rect);
  line->setFrameShape(QFrame::Panel);
  line->setFrameShadow(QFrame::Raised);
  line->setLineWidth(1);
}

}  // namespace

TSidePanel BuildSidePanel(QWidget* form) {
  TSidePanel p;
  p.Panel1 = new QFrame(form);
  p.Panel1->setObjectName("Panel1");
  p.Panel1->setGeometry(0, 298, kPanelWidth, 79);
  p.Panel1->setAutoFillBackground(true);
  QWidget* panel = p.Panel1;

  p.CheckListBox1 = CheckList(panel, "CheckListBox1", QRect(0, 0, 64, 79),
                              {u8"Дорога", u8"Купол", u8"Шахта", u8"Портал", u8"Здания"});
  p.Label1 = Label(panel, ToQString(u8"Радиация"), 74, 4);
  p.spRadiation = new TRadiationSpin(panel);
  p.spRadiation->setObjectName("spRadiation");
  p.spRadiation->setGeometry(132, 2, 49, 22);
  // Not the toolkit's wheel focus: a wheel turned over the panel moves the map.
  p.spRadiation->setFocusPolicy(Qt::StrongFocus);

  p.imgEmpty = new TClickLabel(panel);
  p.imgEmpty->setObjectName("imgEmpty");
  p.imgEmpty->setGeometry(70, 29, 20, 20);
  // Only a 20 by 20 piece at (30, 30) of the picture is shown, filling the label.
  p.imgEmpty->setPixmap(QPixmap::fromImage(Pictures().imgEmpty.copy(30, 30, 20, 20)));
  p.imgEmpty->setAlignment(Qt::AlignCenter);
  p.imgEmpty->setCursor(Qt::PointingHandCursor);
  p.imgEmpty->setToolTip(ToQString(u8"Неразведанно (очистить локацию)"));
  // The picture buttons and the danger list are reached by Tab; a click on
  // them leaves the keys with the map, as a click anywhere on the window does.
  p.imgEmpty->setFocusPolicy(Qt::TabFocus);

  // Left to right: grass, sand, rocks, other.
  const struct {
    int terrain, x;
    const char8_t* hint;
  } grounds[] = {
      {2, 92, u8"Трава"}, {3, 114, u8"Песок"}, {1, 136, u8"Камни"}, {0, 158, u8"Прочее"}};
  // The buttons step 22 pixels apart, from x 92 to 158.
  for (const auto& g : grounds) {
    auto* b = new QPushButton(panel);
    b->setObjectName(QString("Ground%1").arg(g.terrain));
    b->setGeometry(g.x, 28, 20, 20);
    b->setToolTip(ToQString(g.hint));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoDefault(true);  // Enter presses it as Space does
    // The terrains 0..3 each occur once, so every slot of Ground is filled.
    p.Ground[g.terrain] = b;
  }

  p.Label3 = Label(panel, ToQString(u8"X"), 72, 56);
  p.eX = CoordinateBox(panel, "eX", 84, 54);
  p.Label4 = Label(panel, ToQString(u8"Y"), 128, 56);
  p.eY = CoordinateBox(panel, "eY", 140, 54);

  p.CheckListBox2 = CheckList(panel, "CheckListBox2", QRect(192, 1, 78, 54),
                              {u8"Хомячки", u8"Стичики", u8"Жужики", u8"Студень"});
  p.Label2 = Label(panel, ToQString(u8"Сила"), 192, 58);
  p.cbDanger = new QComboBox(panel);
  p.cbDanger->setObjectName("cbDanger");
  p.cbDanger->setGeometry(224, 56, 41, 22);
  // One item per level from 0 to kDanger.Max(), so an item's index equals its level.
  for (int i = 0; i <= static_cast<int>(cell::kDanger.Max()); ++i) p.cbDanger->addItem(QString::number(i));
  p.cbDanger->setMaxVisibleItems(16);
  p.cbDanger->setFocusPolicy(Qt::TabFocus);

  // Two upright lines frame the middle column, and two flat ones split it into the radiation,
  // terrain and coordinate rows.
  Separator(panel, QRect(65, 0, 2, 79));
  Separator(panel, QRect(184, 0, 2, 79));
  Separator(panel, QRect(66, 24, 120, 2));
  Separator(panel, QRect(66, 50, 120, 2));
  return p;
}

TDescriptionPanel BuildDescriptionPanel(QWidget* form) {
  TDescriptionPanel d;
  d.Panel2 = new QFrame(form);
  d.Panel2->setObjectName("Panel2");
  d.Panel2->setGeometry(0, 376, kPanelWidth, 100);
  d.Memo1 = new QPlainTextEdit(d.Panel2);
  d.Memo1->setObjectName("Memo1");
  // Tab passes the memo by; only a click focuses it.
  d.Memo1->setFocusPolicy(Qt::ClickFocus);
  d.Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The button-face colour shows that the memo is not being edited.
  QPalette memoPalette = d.Memo1->palette();
  memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
  d.Memo1->setPalette(memoPalette);
  d.Panel7 = new TClickLabel(d.Panel2);
  d.Panel7->setObjectName("Panel7");
  d.Panel7->setGeometry(253, 4, 15, 15);
  d.Panel7->setCursor(Qt::PointingHandCursor);
  d.Panel7->setToolTip(ToQString(u8"Установка/Снятие маркера на локации"));
  d.Panel7->setFocusPolicy(Qt::TabFocus);
  d.imgAsterisk = new QLabel(d.Panel7);
  d.imgAsterisk->setGeometry(2, 2, 10, 9);
  const QImage& asterisk = Pictures().imgAsterisk;
  QPixmap pixmap = QPixmap::fromImage(asterisk);
  // The colour of the bottom-left pixel becomes transparent wherever it occurs in the picture.
  pixmap.setMask(pixmap.createMaskFromColor(asterisk.pixelColor(0, asterisk.height() - 1),
                                            Qt::MaskInColor));
  d.imgAsterisk->setPixmap(pixmap);
  // Clicks on the asterisk fall through to Panel7, which is what toggles the mark.
  d.imgAsterisk->setAttribute(Qt::WA_TransparentForMouseEvents);
  return d;
}

}  // namespace vr
