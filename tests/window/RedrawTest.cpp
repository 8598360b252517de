// Every action redraws all that it changed: after it, the window surface is
// the same as after redrawing everything from scratch.
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "TFormFixture.h"

namespace vr {
namespace {

class RedrawTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    // The animation draws over the surface on its own; it is left out here.
    form->Timer1.stop();
    for (int x = -12; x <= 12; ++x)
      for (int y = -10; y <= 10; ++y) {
        map().SetUnexplored(x, y, false);
        map().SetTerrain(x, y, (x + y) & 3);
      }
    map().SetLines(2, 2, {"[5/5]"});
    map().SetPortal(2, 2, true);
    map().BuildPortalLinks();
    form->Redraw(TChange::Settings);
  }

  // A map file with grass where the view is.
  std::string OtherMap() {
    TMap other;
    for (int x = -3; x <= 3; ++x) {
      other.SetUnexplored(x, x, false);
      other.SetTerrain(x, x, 2);
    }
    std::string ignored;
    EXPECT_TRUE(other.SaveToFile(work / "other.rqm", ignored).saved);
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
    return QPoint(g.WindowCellX(x) + g.Scale / 2, g.CellY(y) + g.Scale / 2);
  };
  EXPECT_TRUE(spy.painted.contains(middle(2, 2))) << "the portal";
  EXPECT_TRUE(spy.painted.contains(middle(0, 0))) << "the marker";
  EXPECT_FALSE(spy.painted.contains(middle(-5, 5))) << "a plain location";
  EXPECT_LT(spy.painted.boundingRect().width() * spy.painted.boundingRect().height(),
            (g.W * g.H) / 20);
}

}  // namespace
}  // namespace vr
