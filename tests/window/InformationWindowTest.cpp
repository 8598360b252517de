#include <QPointer>
#include <QTest>

#include "TFormFixture.h"
#include "ui/QtText.h"
#include "ui/TForm2.h"

namespace vr {
namespace {

QString Q(const char8_t* text) { return ToQString(text); }

using InformationWindowTest = test::TFormFixture;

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
  explore(3, 3, 0);  // terrain "Прочее": counted nowhere
  map().SetRoad(3, 3, true);
  map().SetBuildings(4, 4, true);  // unexplored
  explore(-180, 5, 3);             // the location 180/5 as well
  map().SetRoad(180, 5, true);
  map().Modified = false;
  QPointer<QDialog> window;
  int result = -1;
  dialogs.onModal = [&](QDialog& w) {
    auto& f = dynamic_cast<TForm2&>(w);
    window = &f;
    EXPECT_EQ(f.windowTitle(), Q(u8"Информация"));
    EXPECT_EQ(f.size(), QSize(242, 349));
    EXPECT_EQ(f.StaticText1->text(), Q(u8"Карта мира Vornhal"));
    EXPECT_EQ(f.StaticText2->text(), Q(u8"Версия         1.11"));
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(50, 50));
    EXPECT_EQ(Figures(f), (QStringList{"3", "1", "2", "1", "1"}));
    EXPECT_EQ(f.StaticText15->text(), QString::fromStdString(work / "map.rqm"));
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    result = f.result();
    EXPECT_FALSE(f.isVisible());
  };
  QTest::mouseClick(form->ToolBar.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(window.isNull()) << "the window is destroyed when it closes";
  EXPECT_FALSE(map().Modified);
}

TEST_F(InformationWindowTest, AnEmptyMapShowsNoughts) {
  dialogs.onModal = [&](QDialog& w) {
    EXPECT_EQ(Figures(dynamic_cast<TForm2&>(w)), (QStringList{"0", "0", "0", "0", "0"}));
  };
  QTest::mouseClick(form->ToolBar.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(dialogs.windows, QStringList{Q(u8"Информация")});
}

}  // namespace
}  // namespace vr
