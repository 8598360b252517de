// Every action redraws all that it changed: after it, the window surface is
// the same as after redrawing everything from scratch.
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "core/formats/MapFileWriter.h"
#include "TFormFixture.h"

namespace vr {
namespace {

class RedrawTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    // The animation draws over the surface on its own; it is left out here.
    form->Timer1.stop();
    // Around the view's centre and on both sides of the world's edge, with
    // roads whose links reach into the neighbours' cells.
    for (int x : {-12, 160}) Lay(x, x + 32, -10, 10);
    Lay(-180, -160, -10, 10);
    map().SetLines(2, 2, {"[5/5]"});
    map().SetPortal(2, 2, true);
    map().BuildPortalLinks();
    form->Redraw(TChange::Settings);
  }

  void Lay(int x1, int x2, int y1, int y2) {
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y) {
        map().SetUnexplored(x, y, false);
        map().SetTerrain(x, y, (x + y) & 3);
        map().SetRoad(x, y, x % 3 == 0 || y == 1 || x == y);
        map().SetRadiation(x, y, (x * y) % 7 == 0 ? 20 : 0);
      }
  }

  // The window's surface as it is, beside the one a redraw of everything
  // gives.
  void ExpectAFullRedraw(const std::string& what) {
    const QImage after = form->Images().Surface.copy();
    form->Redraw(TChange::Settings);
    EXPECT_TRUE(after == form->Images().Surface) << what;
  }

  // A map file with grass where the view is.
  std::string OtherMap() {
    TMap other;
    for (int x = -3; x <= 3; ++x) {
      other.SetUnexplored(x, x, false);
      other.SetTerrain(x, x, 2);
    }
    EXPECT_TRUE(SaveMapFile(other, work / "other.rqm").Saved);
    return work / "other.rqm";
  }

  void Wheel(int delta) {
    const QPoint p = At(0, 0);
    QWheelEvent e(p, form->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &e);
  }
};

TEST_F(RedrawTest, TheSurfaceAfterEachActionIsAFullRedraw) {
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"left click on the map", [&] { Click(At(3, 4)); }},
      {"road in the flag list", [&] { form->Side.CheckListBox1->SetChecked(0, true); }},
      {"dome in the flag list", [&] { form->Side.CheckListBox1->SetChecked(1, true); }},
      {"terrain button", [&] { QTest::mouseClick(form->Side.Ground[3], Qt::LeftButton); }},
      {"unexplored button", [&] { QTest::mouseClick(form->Side.imgEmpty, Qt::LeftButton); }},
      {"danger list", [&] { form->Side.cbDanger->setCurrentIndex(12); }},
      {"radiation box", [&] { form->Side.spRadiation->Editor()->setText("40"); }},
      {"mark", [&] { QTest::mouseClick(form->Description.Panel7, Qt::LeftButton); }},
      {"wheel down", [&] { Wheel(-120); }},
      {"wheel up", [&] { Wheel(120); }},
      {"arrow key inside the view", [&] { QTest::keyClick(form->Edit1, Qt::Key_Right); }},
      {"arrow keys to the edge",
       [&] {
         for (int i = 0; i < 30; ++i) QTest::keyClick(form->Edit1, Qt::Key_Up);
       }},
      {"coordinate box", [&] { form->Side.eX->setText("100"); }},
      {"minimap click", [&] { Click(QPoint(100, 120)); }},
      {"minimap arrow", [&] { Click(QPoint(5, 160)); }},
      {"drag on the map", [&] { Drag(At(1, 1), At(3, 2)); }},
      {"marker button", [&] { QTest::mouseClick(form->ToolBar.BitBtn6, Qt::LeftButton); }},
      {"window resized", [&] { form->resize(900, 640); }},
      {"map loaded",
       [&] {
         dialogs.choices = {TAnswer::No};
         dialogs.openAnswers = {{QString::fromStdString(OtherMap())}};
         QTest::mouseClick(form->ToolBar.BitBtn3, Qt::LeftButton);
       }},
      {"maps merged",
       [&] {
         dialogs.openAnswers = {{QString::fromStdString(OtherMap())}};
         QTest::mouseClick(form->ToolBar.BitBtn1, Qt::LeftButton);
       }},
      {"merge undone", [&] { QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier); }},
      {"merge redone", [&] { QTest::keyClick(form->Edit1, Qt::Key_Y, Qt::ControlModifier); }},
      {"road checked, then undone",
       [&] {
         form->Side.CheckListBox1->SetChecked(0, true);
         QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
       }},
      {"mark, undone from the menu",
       [&] {
         QTest::mouseClick(form->Description.Panel7, Qt::LeftButton);
         form->undo1->trigger();
       }},
  };
  for (const Case& c : cases) {
    c.act();
    const QImage after = form->Images().Surface.copy();
    form->Redraw(TChange::Settings);
    EXPECT_TRUE(after == form->Images().Surface) << c.name;
  }
}

// An edit of one location redraws only what shows it: its cells, wherever
// the view shows them, its neighbours' road ends and its minimap pixel. Each
// edit, its undo and its redo leave the surface a full redraw would.
TEST_F(RedrawTest, AnEditOfOneLocationItsUndoAndItsRedoAsAFullRedraw) {
  struct Place {
    const char* name;
    std::function<void()> select;
  };
  const Place places[] = {
      {"inside the view", [&] { Click(At(3, 4)); }},
      {"first column and row",
       [&] {
         const TGeometry g(form->width(), form->height(), form->Settings.Scale, form->View);
         Click(At(g.Left, g.Top));
       }},
      // Centre 175: window column 190 shows location -170.
      {"across the world's edge",
       [&] {
         form->Side.eX->setText("175");
         Click(At(190, 1));
       }},
      // Columns -183 .. 184 at scale 15: location -179 shows at -179 and 181.
      {"shown twice",
       [&] {
         form->Side.eX->setText("0");
         form->Settings.Scale = 15;
         form->resize(kPanelWidth + 5500, 700);
         form->Redraw(TChange::Settings);
         Click(At(-179, 1));
       }},
  };
  struct Edit {
    const char* name;
    std::function<void()> act;
  };
  const Edit edits[] = {
      {"road", [&] {
         auto* flags = form->Side.CheckListBox1;
         flags->SetChecked(0, !flags->Checked(0));
       }},
      {"dome", [&] { form->Side.CheckListBox1->SetChecked(1, true); }},
      {"terrain", [&] { QTest::mouseClick(form->Side.Ground[3], Qt::LeftButton); }},
      {"unexplored", [&] { QTest::mouseClick(form->Side.imgEmpty, Qt::LeftButton); }},
      {"danger", [&] { form->Side.cbDanger->setCurrentIndex(12); }},
      {"radiation", [&] { form->Side.spRadiation->Editor()->setText("40"); }},
      {"mark", [&] { QTest::mouseClick(form->Description.Panel7, Qt::LeftButton); }},
  };
  for (const Place& place : places) {
    place.select();
    ExpectAFullRedraw(std::string(place.name) + ": selected");
    for (const Edit& edit : edits) {
      const std::string what = std::string(place.name) + ", " + edit.name;
      edit.act();
      ExpectAFullRedraw(what);
      QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier);
      ExpectAFullRedraw(what + " undone");
      QTest::keyClick(form->Edit1, Qt::Key_Y, Qt::ControlModifier);
      ExpectAFullRedraw(what + " redone");
    }
  }
}

TEST_F(RedrawTest, TheWindowDrawsItsEdgeOverTheMap) {
  const QImage& surface = form->Images().Surface;
  const QRgb white = qRgb(255, 255, 255);
  for (int y : {0, 1, 300, form->height() - 1})
    EXPECT_EQ(surface.pixel(kMapEdgeX, y), white) << y;
  for (int x : {kMapEdgeX, 500, form->width() - 1}) EXPECT_EQ(surface.pixel(x, 0), white) << x;
  EXPECT_NE(surface.pixel(kMapEdgeX - 1, 300), white);
  EXPECT_NE(surface.pixel(kMapEdgeX + 1, 300), white);
  // It stays over a part of the map that an edit redraws: the first row's
  // cells reach up to the top edge.
  const TGeometry g(form->width(), form->height(), form->Settings.Scale, form->View);
  Click(At(-8, g.Top));
  QTest::mouseClick(form->Side.Ground[2], Qt::LeftButton);
  EXPECT_EQ(surface.pixel(g.WindowColumnLeft(-8), 0), white);
}

// Records the areas the window is asked to paint.
class TPaintSpy : public QObject {
 public:
  QRegion painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted |= static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

TEST_F(RedrawTest, ATimerTickRepaintsOnlyWhatItAnimated) {
  QApplication::processEvents();
  TPaintSpy spy;
  form->installEventFilter(&spy);
  form->View.AnimTick = 0;  // even: portals too
  form->Timer1Timer();
  QApplication::processEvents();
  form->removeEventFilter(&spy);
  const TGeometry g(form->width(), form->height(), form->Settings.Scale, form->View);
  const auto middle = [&](int x, int y) {
    return QPoint(g.WindowColumnLeft(x) + g.Scale / 2, g.RowTop(y) + g.Scale / 2);
  };
  EXPECT_TRUE(spy.painted.contains(middle(2, 2))) << "the portal";
  EXPECT_TRUE(spy.painted.contains(middle(0, 0))) << "the marker";
  EXPECT_FALSE(spy.painted.contains(middle(-5, 5))) << "a plain location";
  EXPECT_LT(spy.painted.boundingRect().width() * spy.painted.boundingRect().height(),
            (g.W * g.H) / 20);
}

}  // namespace
}  // namespace vr
