/*
 * Opens the information window through toolbar button `BitBtn4` and inspects it from
 * `dialogs.onModal`, which runs while the window is modal. The checks cover its title, size and
 * texts, the five map figures, the map file name shortened in the middle with the full name in the
 * tooltip, and the layout of each value beside its label.
 */
#include <QPointer>
#include <QTest>

#include "TFormFixture.h"
#include "ui/QtText.h"
#include "ui/TForm2.h"

namespace vr {
namespace {

// Turns a UTF-8 literal into a `QString` for comparison with label texts.
QString Q(const char8_t* text) { return ToQString(text); }

using InformationWindowTest = test::TFormFixture;

// The name whole when it fits its line, else its start and its end about an
// ellipsis; the whole name in the tooltip either way.
void ExpectShowsName(const QLabel& line, const QString& name) {
  const QString shown = line.text();
  EXPECT_EQ(line.toolTip(), name);
  EXPECT_LE(line.fontMetrics().horizontalAdvance(shown), line.width())
      << "cut: " << shown.toStdString();
  if (line.fontMetrics().horizontalAdvance(name) <= line.width()) {
    EXPECT_EQ(shown, name);
    return;
  }
  // U+2026, the single ellipsis character. It must sit after at least one character of the name.
  const qsizetype dots = shown.indexOf(QChar(0x2026));
  ASSERT_GT(dots, 0) << shown.toStdString();
  EXPECT_TRUE(name.startsWith(shown.left(dots))) << shown.toStdString();
  EXPECT_TRUE(name.endsWith(shown.mid(dots + 1))) << shown.toStdString();
  // At least one character of the name must show after the ellipsis.
  EXPECT_GT(shown.size() - dots - 1, 0) << "the end of the name shows";
}

// The value label on the same row as the label with this text, to its right.
const QLabel* ValueBeside(const QDialog& window, const QString& text) {
  // Takes the last direct-child label with this text. A value must lie wholly right of it and span
  // the vertical centre of its row. Returns null when either is missing.
  const QLabel* label = nullptr;
  for (const QLabel* l : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (l->text() == text) label = l;
  if (label == nullptr) return nullptr;
  const int row = label->geometry().center().y();
  for (const QLabel* l : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const QRect g = l->geometry();
    if (l != label && g.left() > label->geometry().right() && g.top() <= row && g.bottom() >= row)
      return l;
  }
  return nullptr;
}

// The five figures in row order: explored, built, roads, mines, portals.
QStringList Figures(const TForm2& f) {
  return {f.StaticText10->text(), f.StaticText11->text(), f.StaticText12->text(),
          f.StaticText13->text(), f.StaticText14->text()};
}

TEST_F(InformationWindowTest, ShowsTheFiguresOfTheMapAndItsFile) {
  auto explore = [&](int x, int y, int terrain) {
    map().SetUnexplored(x, y, false);
    map().SetTerrain(x, y, terrain);
  };
  explore(1, 1, 1);
  map().SetRoad(1, 1, true);
  explore(2, 2, 2);
  map().SetBuildings(2, 2, true);
  map().SetMine(2, 2, true);
  map().SetPortal(2, 2, true);
  map().SetMine(1, 1, true);
  // Explored with terrain 0, so it is left out of every count.
  explore(3, 3, 0);  // terrain "Прочее": counted nowhere
  map().SetRoad(3, 3, true);
  map().SetBuildings(4, 4, true);  // unexplored
  // -180/5 and 180/5 are the same location. That location is explored and has the road.
  explore(-180, 5, 3);             // the location 180/5 as well
  map().SetRoad(180, 5, true);
  MarkSaved();
  QPointer<QDialog> window;
  int result = -1;
  // Runs while the window is modal. Clicking OK inside it ends the modal run.
  dialogs.onModal = [&](QDialog& w) {
    auto& f = dynamic_cast<TForm2&>(w);
    window = &f;
    EXPECT_EQ(f.windowTitle(), Q(u8"Информация"));
    EXPECT_EQ(f.size(), QSize(242, 349));
    EXPECT_EQ(f.StaticText1->text(), Q(u8"Карта мира Vornhal"));
    EXPECT_EQ(f.StaticText2->text(), Q(u8"Версия         1.11"));
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(50, 50));
    // Worked example: explored 1/1, 2/2 and 180/5 gives 3. Built is 2/2 only, since 4/4 is
    // unexplored, giving 1. Roads are 1/1 and 180/5, giving 2. Mines are 1/1 and 2/2, giving 2.
    // The single portal is 2/2, giving 1.
    EXPECT_EQ(Figures(f), (QStringList{"3", "1", "2", "2", "1"}));
    ExpectShowsName(*f.StaticText15, QString::fromStdString(work / "map.rqm"));
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    result = f.result();
    EXPECT_FALSE(f.isVisible());
  };
  QTest::mouseClick(form->ToolBar.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(result, QDialog::Accepted);
  // The `QPointer` goes null once the window is deleted on closing.
  EXPECT_TRUE(window.isNull()) << "the window is destroyed when it closes";
  EXPECT_FALSE(modified());
}

TEST_F(InformationWindowTest, AnEmptyMapShowsNoughts) {
  dialogs.onModal = [&](QDialog& w) {
    EXPECT_EQ(Figures(dynamic_cast<TForm2&>(w)), (QStringList{"0", "0", "0", "0", "0"}));
  };
  QTest::mouseClick(form->ToolBar.BitBtn4, Qt::LeftButton);
  // Exactly one window opened, and it is the information window.
  EXPECT_EQ(dialogs.windows, QStringList{Q(u8"Информация")});
}

// Every figure differs from the others, so a value on the wrong row shows.
TEST_F(InformationWindowTest, EachLabelHasItsOwnFigureBesideIt) {
  // 5 explored, 4 with buildings, 3 with a road, 2 with a mine, 1 portal.
  for (int i = 0; i < 5; ++i) {
    map().SetUnexplored(i, 0, false);
    map().SetTerrain(i, 0, 1);
    map().SetBuildings(i, 0, i < 4);
    map().SetRoad(i, 0, i < 3);
    map().SetMine(i, 0, i < 2);
    map().SetPortal(i, 0, i < 1);
  }
  // A name short enough to show whole beside its label.
  form->Settings.FileName = "/maps/a.rqm";
  dialogs.onModal = [&](QDialog& w) {
    const std::pair<const char8_t*, QString> rows[] = {
        {u8"Карта", "/maps/a.rqm"},       {u8"Освоенных локаций", "5"},
        {u8"Из них застроено", "4"},      {u8"Проведено дорог", "3"},
        {u8"Шахт с ресурсами", "2"},      {u8"Телепорталов", "1"},
    };
    for (const auto& [label, value] : rows) {
      const QLabel* shown = ValueBeside(w, Q(label));
      ASSERT_NE(shown, nullptr) << Q(label).toStdString();
      EXPECT_EQ(shown->text(), value) << Q(label).toStdString();
    }
  };
  QTest::mouseClick(form->ToolBar.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(dialogs.windows.size(), 1);
}

TEST_F(InformationWindowTest, ALongFileNameIsShortenedInTheMiddleBesideItsLabel) {
  const QString name =
      "/home/player/games/vornhal/maps of the old season/shared by the guild/the whole world.rqm";
  form->Settings.FileName = name.toStdString();
  dialogs.onModal = [&](QDialog& w) {
    auto& f = dynamic_cast<TForm2&>(w);
    // Too long to fit its line, so it must be shortened yet still end with the file's own name.
    ASSERT_NE(f.StaticText15->text(), name) << "too long for its line";
    ExpectShowsName(*f.StaticText15, name);
    EXPECT_TRUE(f.StaticText15->text().endsWith("world.rqm"));
    const QLabel* label = f.findChild<QLabel*>("StaticText4");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), Q(u8"Карта"));
    // The text, centred in its line, starts right of the label's own text.
    const QLabel& line = *f.StaticText15;
    // The text is centred, so its left edge is half the free width past the line's left edge. It
    // must clear the end of the label's text.
    const int textLeft =
        line.x() + (line.width() - line.fontMetrics().horizontalAdvance(line.text())) / 2;
    EXPECT_GT(textLeft, label->x() + label->fontMetrics().horizontalAdvance(label->text()));
  };
  QTest::mouseClick(form->ToolBar.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(dialogs.windows.size(), 1);
}

}  // namespace
}  // namespace vr
