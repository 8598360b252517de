/*
 * Creates nine tool buttons at fixed x positions along the top of the form. For the eight that
 * have a key, it records which key belongs to which button. Each of those buttons gets its key
 * appended to its hint in the platform's text, and Keys holds the same sequences, so the shortcut
 * handling and the hints name the same key.
 */
#include "ui/TToolBar.h"

#include <QPixmap>

#include "ui/pictures/TGlyphs.h"

namespace vr {
namespace {

// Each button is 24 pixels high at y 0 with a 16 x 16 icon; NoFocus keeps a click from taking the
// keyboard focus from whatever had it.
QToolButton* Button(QWidget* form, const char* name, int x, int width, const QImage& glyph,
                    const char* hint, QKeySequence key = {}) {
  auto* b = new QToolButton(form);
  b->setObjectName(name);
  b->setGeometry(x, 0, width, 24);
  b->setIcon(QIcon(QPixmap::fromImage(glyph)));
  b->setIconSize(QSize(16, 16));
  b->setAutoRaise(true);
  QString tip = QString::fromUtf8(hint);
  // A button without a key keeps the bare hint.
  if (!key.isEmpty()) tip += " (" + key.toString(QKeySequence::NativeText) + ")";
  b->setToolTip(tip);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TToolBar BuildToolBar(QWidget* form) {
  const TGlyphs& p = Glyphs();
  TToolBar t;
  // The keys desktop programs use for these commands; Ctrl is Command where
  // the platform says so.
  const QKeySequence save(Qt::CTRL | Qt::Key_S), load(Qt::CTRL | Qt::Key_O),
      merge(Qt::CTRL | Qt::Key_M), route(Qt::CTRL | Qt::Key_R), search(Qt::CTRL | Qt::Key_F),
      marker(Qt::CTRL | Qt::Key_G), settings(Qt::CTRL | Qt::Key_Comma),
      information(Qt::CTRL | Qt::Key_I);
  t.BitBtn2 = Button(form, "BitBtn2", 0, 24, p.BitBtn2Glyph, "Сохранить всю карту в файл", save);
  t.BitBtn3 =
      Button(form, "BitBtn3", 24, 24, p.BitBtn3Glyph, "Загрузить всю карту из файла", load);
  t.BitBtn1 = Button(form, "BitBtn1", 48, 24, p.BitBtn1Glyph,
                     "Добавить к текущей карте другие карты из файлов", merge);
  // The x positions leave gaps, such as from 72 to 88, between some buttons; this is the only
  // button without a key.
  t.bExcel = Button(form, "bExcel", 88, 24, p.bExcelGlyph, "Сохранить часть карты в формате Excel");
  t.bLogistic = Button(form, "bLogistic", 120, 24, p.bLogisticGlyph,
                       "Поиск кратчайшего пути между локациями", route);
  t.BitBtn5 = Button(form, "BitBtn5", 144, 24, p.BitBtn5Glyph, "Поиск зданий на карте", search);
  t.BitBtn6 =
      Button(form, "BitBtn6", 176, 23, p.BitBtn6Glyph, "Перейти к помеченой локации", marker);
  t.BitBtn7 =
      Button(form, "BitBtn7", 212, 24, p.BitBtn7Glyph, "Настройка интефейса карты", settings);
  // The last button reaches a few pixels into the map area.
  t.BitBtn4 = Button(form, "BitBtn4", 251, 24, p.BitBtn4Glyph, "Информация о карте и программе",
                     information);
  // bExcel is the one entry of Buttons() left out here, since it has no key.
  t.Keys = {{t.BitBtn2, save},     {t.BitBtn3, load},  {t.BitBtn1, merge},
            {t.bLogistic, route},  {t.BitBtn5, search}, {t.BitBtn6, marker},
            {t.BitBtn7, settings}, {t.BitBtn4, information}};
  return t;
}

}  // namespace vr
