// The wheel moves the map and never a value it passes over; Ctrl with the
// wheel or plus and minus zooms; a drag shows the map moving before the
// release.
#include <gmock/gmock.h>

#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <functional>

#include "TFormFixture.h"
#include "ui/TFormSetup.h"

namespace vr {
namespace {

// Uses the 1000 by 700 window of TFormFixture. Its Under(int, int) turns a pixel into a location,
// and the inherited Under(QPoint) still finds the widget under a point.
class ZoomAndDragTest : public test::TFormFixture {
 protected:
  // A wheel notch as the window system hands it over: to the widget under
  // the pointer, passed on to its parents while none takes it.
  void Wheel(QPoint p, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = Under(p);
    QWheelEvent e(w->mapFrom(form.get(), QPointF(p)), form->mapToGlobal(QPointF(p)), QPoint(),
                  QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
  }
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus";
    QTest::keyClick(focused, key, modifiers);
  }
  // The location the window shows under a pixel of the main map.
  TLocation Under(int x, int y) const {
    // Built from the current scale and view, so comparing before and after a zoom shows whether
    // the location under a pixel stayed put.
    const TLocation at = TGeometry(form->width(), form->height(), form->Settings.Scale, form->View)
                             .MapPixelToLocation(x, y);
    // Both coordinates go through WrapCoord, so a location across the world's edge compares equal
    // to the one pressed there.
    return {WrapCoord(at.X), WrapCoord(at.Y)};
  }
  using TFormFixture::Under;
  TLocation Centre() const { return {form->View.ViewCenterX, form->View.ViewCenterY}; }
  // True when the window shows what a redraw of everything would.
  bool ShowsAFullRedraw() {
    // The shown surface is copied before Redraw(TChange::Settings) paints it anew.
    const QImage shown = form->Images().Surface.copy();
    form->Redraw(TChange::Settings);
    return shown == form->Images().Surface;
  }
  // A move with the left button held, sent straight to the window.
  void MoveHeld(QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, form->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form.get(), &move);
  }
};

// Over each side-panel control, a plain notch of -120 moves ViewCenterY by -1 and one of +120
// moves it by +1. Three notches down and two up leave it one lower, and no map value, panel value,
// current location or modified flag changes.
TEST_F(ZoomAndDragTest, TheWheelOverTheSidePanelMovesTheMapAndChangesNoValue) {
  const TSidePanel& s = form->Side;
  QWidget* const controls[] = {s.spRadiation, s.cbDanger, s.CheckListBox1, s.CheckListBox2,
                               s.eX,          s.Label1,   s.Ground[2]};
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString();
    // Selecting 1/1 puts its values in the panel, and MarkSaved makes any later change show as
    // modified.
    Click(At(1, 1));
    MarkSaved();
    const int centreY = form->View.ViewCenterY;
    for (int notch = 0; notch < 3; ++notch) Wheel(CentreOf(control), -120);
    EXPECT_EQ(form->View.ViewCenterY, centreY - 3) << name;
    for (int notch = 0; notch < 2; ++notch) Wheel(CentreOf(control), 120);
    EXPECT_EQ(form->View.ViewCenterY, centreY - 1) << name;
    EXPECT_FALSE(modified()) << name;
    EXPECT_EQ(map().GetRadiation(1, 1), 0u) << name;
    EXPECT_EQ(map().GetDanger(1, 1), 0u) << name;
    EXPECT_EQ(map().GetMonsters(1, 1), 0u) << name;
    EXPECT_FALSE(map().HasRoad(1, 1)) << name;
    EXPECT_EQ(s.spRadiation->text(), "0") << name;
    EXPECT_EQ(s.cbDanger->currentIndex(), 0) << name;
    EXPECT_EQ(form->View.CurrentY, 1) << name;
  }
}

// A box with the keyboard focus takes the plain wheel for itself: three notches store 3 at 1/1, up
// for radiation and down for danger, and the view centre does not move.
TEST_F(ZoomAndDragTest, WithTheKeysABoxTakesTheWheelAsBefore) {
  const TSidePanel& s = form->Side;
  struct Case {
    QWidget* control;
    int angle;
    std::function<unsigned()> stored;
  };
  const Case cases[] = {
      {s.spRadiation, 120, [&] { return map().GetRadiation(1, 1); }},
      {s.cbDanger, -120, [&] { return map().GetDanger(1, 1); }},
  };
  for (const Case& c : cases) {
    Click(At(1, 1));
    c.control->setFocus(Qt::TabFocusReason);
    const TLocation centre = Centre();
    for (int notch = 0; notch < 3; ++notch) Wheel(CentreOf(c.control), c.angle);
    EXPECT_EQ(c.stored(), 3u) << c.control->objectName().toStdString();
    EXPECT_EQ(Centre(), centre);
    // Ctrl zooms, also over the box with the keys.
    Wheel(CentreOf(c.control), 120, Qt::ControlModifier);
    EXPECT_EQ(c.stored(), 3u);
    // One Ctrl notch of 120 is one zoom step, from 20 to 25; Ctrl+Minus brings back 20 for the
    // next case.
    EXPECT_EQ(form->Settings.Scale, 25);
    Press(Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_EQ(form->Settings.Scale, 20);
  }
  // The check lists have nothing to scroll: the map moves.
  s.CheckListBox2->setFocus(Qt::TabFocusReason);
  const int centreY = form->View.ViewCenterY;
  Wheel(CentreOf(s.CheckListBox2), -120);
  EXPECT_EQ(form->View.ViewCenterY, centreY - 1);
  EXPECT_EQ(map().GetMonsters(1, 1), 0u);
}

// Ctrl with the wheel zooms by 5 per notch of 120, within 15 to 40, and keeps the location under
// the pointer. The rows follow on from each other: 20, 25, 30, 35, out to 30, two notches down to
// 20, one to 15, nothing below 15, back to 20, and 360 as three notches from 20 to 35.
TEST_F(ZoomAndDragTest, CtrlWheelKeepsTheLocationUnderThePointer) {
  struct Case {
    const char* name;
    QPoint at;
    int angle, scale;
  };
  // Corners and middles of cells, at both edges of the map.
  const Case cases[] = {
      {"in", At(5, -3), 120, 25},
      {"in, at a cell's corner", At(5, -3) - QPoint(10, 10), 120, 30},
      {"in, at the other corner", At(-7, 6) + QPoint(9, 9), 120, 35},
      {"out", At(12, 9), -120, 30},
      {"out, two notches at once", At(-15, -14), -240, 20},
      {"out, the label margin", QPoint(290, 200), -120, 15},
      {"out at the bound", At(3, 3), -120, 15},
      {"in, near the status bar", QPoint(990, 675), 120, 20},
      {"in, near the right edge", QPoint(999, 30), 360, 35},
  };
  // The points were taken at scale 20 with centre 0/0, before any zoom. With 662 + 20x and 359 +
  // 20y, At(5, -3) is (772, 309), so subtracting 10 by 10 gives the cell's top-left pixel (762,
  // 299), and At(-7, 6) plus 9 by 9 gives (541, 498), its bottom-right pixel.
  for (const Case& c : cases) {
    const TLocation before = Under(c.at.x(), c.at.y());
    Wheel(c.at, c.angle, Qt::ControlModifier);
    EXPECT_EQ(form->Settings.Scale, c.scale) << c.name;
    EXPECT_EQ(Under(c.at.x(), c.at.y()), before) << c.name;
    EXPECT_TRUE(ShowsAFullRedraw()) << c.name;
  }
  // Zooming moves the view but never the current location, and it is not an edit; the scale
  // reached, 35, is written into config.cfg at close.
  EXPECT_EQ(form->View.CurrentX, 0) << "the current location stays";
  EXPECT_FALSE(modified());
  ASSERT_TRUE(form->FormClose());
  EXPECT_THAT(test::ReadAll(work / "config.cfg"), ::testing::HasSubstr("\r\nScale=35\r\n"));
}

// Ctrl with Plus, Equal or keypad Plus zooms in, and Ctrl with Minus or keypad Minus zooms out,
// each keeping the current location 4/6 under the same pixel while it is on screen.
TEST_F(ZoomAndDragTest, ZoomKeysKeepTheCurrentLocationWhereItIs) {
  Click(At(4, 6));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int scale;
  };
  const Case cases[] = {
      {Qt::Key_Plus, Qt::ControlModifier, 25},
      {Qt::Key_Equal, Qt::ControlModifier, 30},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 35},
      {Qt::Key_Minus, Qt::ControlModifier, 30},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 25},
      {Qt::Key_Equal, Qt::ControlModifier, 30},
  };
  for (const Case& c : cases) {
    const QPoint middle = At(4, 6);
    Press(c.key, c.modifiers);
    EXPECT_EQ(form->Settings.Scale, c.scale) << c.key << " " << c.modifiers;
    EXPECT_EQ(Under(middle.x(), middle.y()), (TLocation{4, 6})) << c.key;
    EXPECT_TRUE(ShowsAFullRedraw());
  }
  // Off the map the view centre stays where it is instead.
  form->View.ViewCenterX = 100;
  // Redraw with TChange::ViewCentre applies the moved centre before the pixel under it is taken.
  form->Redraw(TChange::ViewCentre);
  const QPoint centre = At(100, form->View.ViewCenterY);
  const TLocation shown = Under(centre.x(), centre.y());
  Press(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(form->Settings.Scale, 35);
  EXPECT_EQ(Under(centre.x(), centre.y()), shown);
  EXPECT_EQ(form->View.CurrentX, 4);
}

// Six presses reach the bound from wherever the previous case left the scale. One more key and one
// Ctrl notch then change neither the scale, nor the centre, nor any pixel of the surface.
TEST_F(ZoomAndDragTest, AtTheBoundsTheKeysDoNothingMore) {
  struct Case {
    Qt::Key key;
    int bound;
  };
  for (const Case& c : {Case{Qt::Key_Plus, 40}, Case{Qt::Key_Minus, 15}}) {
    for (int i = 0; i < 6; ++i) Press(c.key, Qt::ControlModifier);
    ASSERT_EQ(form->Settings.Scale, c.bound);
    const TLocation centre = Centre();
    const QImage shown = form->Images().Surface.copy();
    Press(c.key, Qt::ControlModifier);
    Wheel(At(2, 2), c.key == Qt::Key_Plus ? 120 : -120, Qt::ControlModifier);
    EXPECT_EQ(form->Settings.Scale, c.bound);
    EXPECT_EQ(Centre(), centre);
    EXPECT_TRUE(shown == form->Images().Surface) << c.bound;
  }
}

// The settings dialog comes through ShowModal, where onModal reads its scale box before the fake
// closes it.
TEST_F(ZoomAndDragTest, TheSettingsDialogShowsTheZoomedScale) {
  Press(Qt::Key_Plus, Qt::ControlModifier);
  QString shown;
  dialogs.onModal = [&](QDialog& d) { shown = static_cast<TFormSetup&>(d).SpinEdit1->text(); };
  QTest::mouseClick(form->ToolBar.BitBtn7, Qt::LeftButton);
  EXPECT_EQ(shown, "25");
}

// The memo keeps its focus and its text across a Ctrl+Plus and a Ctrl notch over it, which take
// the scale from 20 to 30.
TEST_F(ZoomAndDragTest, ZoomingWhileTypingKeepsTheDescriptionAndTheFocus) {
  Click(At(3, 4));
  Click(CentreOf(form->Description.Memo1));
  QTest::keyClicks(form->Description.Memo1, "ab");
  Press(Qt::Key_Plus, Qt::ControlModifier);
  Wheel(CentreOf(form->Description.Memo1), 120, Qt::ControlModifier);
  EXPECT_EQ(form->Settings.Scale, 30);
  QTest::keyClicks(form->Description.Memo1, "c");
  EXPECT_TRUE(form->Description.Memo1->hasFocus());
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "abc");
}

// Except for the single move to the neighbour and the move onto the side panel, centreShown is the
// start centre plus the pressed location minus the location under the last move. For far-then-back
// that is 2 - 6 = -4 and 1 - (-2) = 3, and across the edge it is 175 + 4 - 6 = 173. The press sets
// the current location, and the release keeps it.
TEST_F(ZoomAndDragTest, ADragShowsTheMovedMapAndEndsWhereTheReleaseLeavesIt) {
  struct Case {
    const char* name;
    const char* startX;
    QPoint press;
    TLocation pressed;
    std::vector<QPoint> moves;  // with the button held; the release is at the last
    TLocation centreShown;      // after the last move, before the release
  };
  // Pixels of the view centred on 0/0; a view centred elsewhere shows there
  // what lies as far from its centre.
  const auto at = [this](int x, int y) { return At(x, y); };
  const Case cases[] = {
      {"to the neighbour", "0", at(2, 0), {2, 0}, {at(3, 0)}, {0, 0}},
      {"two to the right", "0", at(2, 0), {2, 0}, {at(3, 0), at(4, 0)}, {-2, 0}},
      {"far, then a little back", "0", at(2, 1), {2, 1}, {at(8, 5), at(6, -2)}, {-4, 3}},
      {"away and back", "0", at(2, 0), {2, 0}, {at(9, 9), at(2, 0)}, {0, 0}},
      {"onto the side panel", "0", at(2, 0), {2, 0}, {at(9, 9), QPoint(100, 340)}, {0, 0}},
      {"across the world's edge", "175", at(4, 0), {179, 0}, {at(6, 0)}, {173, 0}},
  };
  for (const Case& c : cases) {
    form->Side.eX->setText(c.startX);
    form->Side.eY->setText("0");
    // eX and eY set the centre the case starts from, and MarkSaved lets the final check show that
    // the drag made no edit.
    const TLocation start = Centre();
    MarkSaved();
    QTest::mousePress(form.get(), Qt::LeftButton, Qt::NoModifier, c.press);
    ASSERT_EQ(form->View.CurrentX, c.pressed.X) << c.name;
    const QImage pressed = form->Images().Surface.copy();
    for (const QPoint& p : c.moves) MoveHeld(p);
    EXPECT_EQ(Centre(), c.centreShown) << c.name;
    const QImage shown = form->Images().Surface.copy();
    EXPECT_TRUE(ShowsAFullRedraw()) << c.name;
    // The surface differs from the one at the press exactly when the shown centre moved.
    EXPECT_EQ(shown == pressed, c.centreShown == start) << c.name;
    if (c.centreShown != start) {
      EXPECT_EQ(Under(c.moves.back().x(), c.moves.back().y()), c.pressed) << c.name;
    }
    QTest::mouseRelease(form.get(), Qt::LeftButton, Qt::NoModifier, c.moves.back());
    EXPECT_EQ(Centre(), c.centreShown) << c.name << ": the release keeps what was shown";
    EXPECT_TRUE(form->Images().Surface == shown) << c.name;
    EXPECT_EQ(form->View.CurrentX, c.pressed.X) << c.name;
    EXPECT_EQ(form->View.CurrentY, c.pressed.Y) << c.name;
    EXPECT_FALSE(modified()) << c.name;
  }
}

// A plain notch and a Ctrl notch during a drag must end with the same view whether or not the
// moved map was shown, with 2/0 under the release point at scale 25.
TEST_F(ZoomAndDragTest, TheWheelDuringADragEndsAsWithoutThePictureShown) {
  const QPoint press = At(2, 0), to = At(6, 0), end = At(7, 1) + QPoint(0, 5);
  struct Case {
    const char* name;
    bool moves;
  };
  TLocation ends[2];
  for (const Case c : {Case{"shown", true}, Case{"released only", false}}) {
    form->Side.eX->setText("0");
    form->Side.eY->setText("0");
    QTest::mousePress(form.get(), Qt::LeftButton, Qt::NoModifier, press);
    if (c.moves) {
      MoveHeld(to);
      ASSERT_EQ(Centre(), (TLocation{-4, 0}));
    }
    Wheel(to, -120);
    Wheel(to, 120, Qt::ControlModifier);
    if (c.moves) MoveHeld(end);
    QTest::mouseRelease(form.get(), Qt::LeftButton, Qt::NoModifier, end);
    // ends is indexed by the bool: false for the case without moves, true for the case with them.
    ends[c.moves] = Centre();
    EXPECT_EQ(form->Settings.Scale, 25) << c.name;
    EXPECT_EQ(Under(end.x(), end.y()), (TLocation{2, 0})) << c.name;
    // Ctrl+Minus returns the scale to 20 for the next case.
    Press(Qt::Key_Minus, Qt::ControlModifier);
  }
  EXPECT_EQ(ends[true], ends[false]);
}

}  // namespace
}  // namespace vr
