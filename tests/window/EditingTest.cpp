/*
 * Drives the main form through the test::TFormFixture with clicks, drags, keys, wheel turns and
 * menu actions on the map, the minimap, the side panel and the memo. It then checks the map model,
 * the View state and the visible widgets. At turns a location into a window point, modified and
 * MarkSaved read and reset the unsaved flag, and dialogs records messages and questions and hands
 * out scripted answers. Most tests first click a location so that the side panel and the memo edit
 * it. Edits reach the map at once, while refreshing the panel from the map must write nothing
 * back.
 */
#include <QTest>

#include "core/formats/MapFileReader.h"
#include "TFormFixture.h"
#include "render/TMinimapRenderer.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

using EditingTest = test::TFormFixture;

// The checks mask both sides to 24 bits, since the alpha of a surface pixel is not part of the
// colour compared.
QRgb ColorOf(TColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// Choosing ground 2 explores the location, stores terrain 2 and gives it danger 5, shown in the
// combo. The chosen ground button carries the "X" and the others are blank.
TEST_F(EditingTest, GrassOnAnUnexploredLocation) {
  Click(At(3, 4));
  EXPECT_EQ(form->View.CurrentX, 3);
  EXPECT_EQ(form->View.CurrentY, 4);
  EXPECT_EQ(form->View.ViewCenterX, 0) << "a click does not move the view";
  EXPECT_EQ(form->windowTitle(), "3 : 4");
  QTest::mouseClick(form->Side.Ground[2], Qt::LeftButton);
  EXPECT_FALSE(map().IsUnexplored(3, 4));
  EXPECT_EQ(map().GetTerrain(3, 4), 2u);
  EXPECT_EQ(map().GetDanger(3, 4), 5u);
  EXPECT_EQ(form->Side.cbDanger->currentText(), "5");
  EXPECT_EQ(form->Side.Ground[2]->text(), "X");
  EXPECT_EQ(form->Side.Ground[0]->text(), "");
  // The minimap shows the location at window (11 + 3 + 125, 36 + 4 + 125).
  EXPECT_EQ(SurfacePixel(139, 165) & 0xFFFFFF, ColorOf(form->Settings.ColorRiver) & 0xFFFFFF);
  EXPECT_TRUE(modified());
}

// The unexplored button flips only the unexplored flag. Exploring again with ground 1 then keeps
// the road, monsters, radiation, mark and lines, and danger is 0 because of the road.
TEST_F(EditingTest, UnexploredThenRocksKeepsEverythingElse) {
  Click(At(-2, 1));
  map().SetUnexplored(-2, 1, false);
  map().SetTerrain(-2, 1, 2);
  map().SetRoad(-2, 1, true);
  map().SetMonsters(-2, 1, 9);
  map().SetRadiation(-2, 1, 20);
  map().SetMark(-2, 1, 1);
  map().SetLines(-2, 1, {"note"});
  QTest::mouseClick(form->Side.imgEmpty, Qt::LeftButton);
  EXPECT_TRUE(map().IsUnexplored(-2, 1));
  EXPECT_EQ(form->Side.Ground[2]->text(), "") << "no X on an unexplored location";
  QTest::mouseClick(form->Side.Ground[1], Qt::LeftButton);
  EXPECT_FALSE(map().IsUnexplored(-2, 1));
  EXPECT_EQ(map().GetTerrain(-2, 1), 1u);
  EXPECT_TRUE(map().HasRoad(-2, 1));
  EXPECT_EQ(map().GetDanger(-2, 1), 0u) << "a road makes it safe";
  EXPECT_EQ(map().GetMonsters(-2, 1), 9u);
  EXPECT_EQ(map().GetRadiation(-2, 1), 20u);
  EXPECT_EQ(map().GetMark(-2, 1), 1u);
  EXPECT_EQ(map().Lines(-2, 1), (Texts{"note"}));
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "note");
}

TEST_F(EditingTest, FlagListWritesAllFlagsAndRebuildsLinks) {
  map().SetDanger(1, 1, 7);
  map().SetLines(1, 1, {"[10/20]"});
  Click(At(1, 1));
  TCheckListBox* list = form->Side.CheckListBox1;
  // A click on the box of item 3, "Портал".
  QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(5, 3 * 13 + 6));
  EXPECT_TRUE(map().HasPortal(1, 1));
  ASSERT_EQ(map().PortalLinks().size(), 1u);
  // SetChecked reaches the map just as a click does, yet the danger combo keeps the old 7 until
  // the panel is refreshed.
  list->SetChecked(0, true);  // road
  EXPECT_TRUE(map().HasRoad(1, 1));
  EXPECT_EQ(map().GetDanger(1, 1), 0u);
  EXPECT_EQ(form->Side.cbDanger->currentText(), "7") << "the panel is not refreshed";
  EXPECT_TRUE(map().IsUnexplored(1, 1)) << "flags do not explore";
  list->SetChecked(3, false);
  EXPECT_TRUE(map().PortalLinks().empty());
}

TEST_F(EditingTest, CheckListsToggleFromTheKeyboard) {
  Click(At(1, 1));
  TCheckListBox* flags = form->Side.CheckListBox1;
  TCheckListBox* monsters = form->Side.CheckListBox2;
  const auto box = [this](TCheckListBox* list, int item) {
    // The item's box is turned into form coordinates because Click takes points in the form.
    return list->mapTo(form.get(), QPoint(5, item * TCheckListBox::kItemHeight + 6));
  };
  const auto keys = [](TCheckListBox* list, std::initializer_list<Qt::Key> pressed) {
    for (const Qt::Key k : pressed) QTest::keyClick(list, k);
  };
  Click(box(flags, 0));
  ASSERT_TRUE(flags->hasFocus()) << "a press on a list takes the focus";
  EXPECT_TRUE(map().HasRoad(1, 1));
  // From road, item 0, two Downs reach item 2, the mine. Then Up, Space ticks item 1, the dome,
  // and two more Ups stop at item 0 and untick the road.
  keys(flags, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space});
  EXPECT_TRUE(map().HasMine(1, 1));
  keys(flags, {Qt::Key_Up, Qt::Key_Space, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space});
  EXPECT_TRUE(map().HasDome(1, 1));
  EXPECT_FALSE(map().HasRoad(1, 1)) << "Up stops at the first item";
  keys(flags, {Qt::Key_End, Qt::Key_Down, Qt::Key_Space});
  EXPECT_TRUE(map().HasBuildings(1, 1)) << "Down stops at the last item";
  EXPECT_EQ(form->View.CurrentX, 1) << "the arrows move in the list, not on the map";
  EXPECT_EQ(form->View.CurrentY, 1);

  Click(box(monsters, 0));
  ASSERT_TRUE(monsters->hasFocus());
  EXPECT_EQ(map().GetMonsters(1, 1), 1u);
  MarkSaved();
  keys(monsters, {Qt::Key_End, Qt::Key_Space});
  EXPECT_EQ(map().GetMonsters(1, 1), 9u) << "a box toggled from the keyboard is stored";
  EXPECT_TRUE(modified());
  keys(monsters, {Qt::Key_Home, Qt::Key_Space});
  EXPECT_EQ(map().GetMonsters(1, 1), 8u);

  // The ticks shown are the ticks stored.
  Click(At(2, 2));
  Click(At(1, 1));
  // The flags trace to road off, dome on, mine on, no portal and buildings on. The monsters went
  // 1, then 9 by End, then 8 by Home, so only item 3 is ticked.
  const bool stored[5] = {false, true, true, false, true};  // road off again, no portal
  for (int i = 0; i < 5; ++i) EXPECT_EQ(flags->Checked(i), stored[i]) << "flag " << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(monsters->Checked(i), i == 3) << "monster " << i;
}

TEST_F(EditingTest, MonstersDangerAndRadiation) {
  Click(At(0, 0));
  MarkSaved();
  // x 20 is on the text of item 1, not its box, and still toggles it: bit 2 gives 2, and item 3
  // then adds 8 to make 10.
  QTest::mouseClick(form->Side.CheckListBox2, Qt::LeftButton, Qt::NoModifier, QPoint(20, 13 + 6));
  EXPECT_EQ(map().GetMonsters(0, 0), 2u);
  EXPECT_TRUE(modified());
  QTest::mouseClick(form->Side.CheckListBox2, Qt::LeftButton, Qt::NoModifier, QPoint(5, 39 + 6));
  EXPECT_EQ(map().GetMonsters(0, 0), 10u);
  form->Side.cbDanger->setCurrentIndex(12);
  EXPECT_EQ(map().GetDanger(0, 0), 12u);
  struct Case {
    const char* typed;
    unsigned stored;
  };
  // "70" is clamped to 63, and an empty, negative or lone "-" entry stores 0. The mark set before
  // must stay 1 after each entry.
  const Case cases[] = {{"70", 63}, {"12", 12}, {"", 0}, {"-5", 0}, {"-", 0}};
  map().SetMark(0, 0, 1);
  for (const Case& c : cases) {
    form->Side.spRadiation->Editor()->setText(c.typed);
    EXPECT_EQ(map().GetRadiation(0, 0), c.stored) << c.typed;
    EXPECT_EQ(map().GetMark(0, 0), 1u) << c.typed;
  }
}

TEST_F(EditingTest, MonsterBoxesShowTheStoredBits) {
  struct Case {
    unsigned monsters;
    bool ticked[4];
  };
  // Item i shows bit 1 << i, e.g. 9 = 1 + 8 ticks items 0 and 3, and 6 = 2 + 4 ticks items 1 and
  // 2.
  const Case cases[] = {{9, {true, false, false, true}},
                        {6, {false, true, true, false}},
                        {1, {true, false, false, false}}};
  for (const Case& c : cases) {
    map().SetMonsters(2, 2, c.monsters);
    Click(At(2, 2));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(form->Side.CheckListBox2->Checked(i), c.ticked[i]) << c.monsters << " item " << i;
    EXPECT_EQ(map().GetMonsters(2, 2), c.monsters) << "showing writes nothing back";
  }
}

TEST_F(EditingTest, TheRadiationBoxShowsWhatWasTypedAndNeverAnOldValue) {
  TRadiationSpin* box = form->Side.spRadiation;
  const QPoint elsewhere(80, 10);  // between two tool buttons
  struct Case {
    const char* typed;
    unsigned stored;
  };
  const Case cases[] = {{"", 0}, {"-", 0}, {"+", 0}, {"70", 63}, {"-5", 0}, {"12", 12}};
  // For each case the location is reset to 12, the box text is replaced by selecting all and
  // deleting, and the focus is then taken away. The box keeps the typed text verbatim while the
  // map holds the clamped value. Visiting (4, 4) and coming back shows the stored number, so "70"
  // returns as "63" and "-" as "0".
  for (const Case& c : cases) {
    map().SetRadiation(3, 3, 12);
    Click(At(3, 3));
    Click(CentreOf(box));
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, c.typed);
    Click(elsewhere);
    ASSERT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), c.typed) << "until the next refresh";
    EXPECT_EQ(map().GetRadiation(3, 3), c.stored) << c.typed;
    // Another location with the old value, and back.
    map().SetRadiation(4, 4, 12);
    Click(At(4, 4));
    EXPECT_EQ(box->text(), "12") << c.typed;
    Click(At(3, 3));
    EXPECT_EQ(box->text(), QString::number(c.stored)) << c.typed;
  }
}

TEST_F(EditingTest, StepsOfTheRadiationBoxAreStored) {
  TRadiationSpin* box = form->Side.spRadiation;
  struct Case {
    const char* typed;  // nothing: the box as shown
    Qt::Key key;
    const char* shown;
  };
  // Steps start from the box's value. Unchanged 12 goes up to 13, an empty box counts as 0 and
  // goes up to 1, "-" goes down but not below 0, and "70" stays at the top, 63.
  const Case cases[] = {{nullptr, Qt::Key_Up, "13"},
                        {"", Qt::Key_Up, "1"},
                        {"-", Qt::Key_Down, "0"},
                        {"70", Qt::Key_Down, "63"}};
  for (const Case& c : cases) {
    map().SetRadiation(3, 3, 12);
    Click(At(3, 3));
    Click(CentreOf(box));
    if (c.typed) {
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_Delete);
      QTest::keyClicks(box, c.typed);
    }
    QTest::keyClick(box, c.key);
    EXPECT_EQ(box->text(), c.shown) << c.typed;
    // After every step the map holds exactly the number shown.
    EXPECT_EQ(map().GetRadiation(3, 3), box->text().toUInt()) << c.typed;
  }
}

TEST_F(EditingTest, RefreshingThePanelWritesNothingBack) {
  map().SetDanger(5, 5, 9);
  map().SetRadiation(5, 5, 33);
  MarkSaved();
  // Loading the spin and the combo from the map must not count as an edit.
  Click(At(5, 5));
  EXPECT_FALSE(modified());
  EXPECT_EQ(form->Side.spRadiation->value(), 33);
  EXPECT_EQ(form->Side.cbDanger->currentIndex(), 9);
}

TEST_F(EditingTest, TypedCoordinates) {
  struct Case {
    const char* ex;
    const char* ey;
    int x, y;
    const char* shownX;
  };
  // x is kept to -179 .. 180 and so is y, as 9999 becomes 180. Text that is not a number, like "-"
  // or "abc", leaves the previous x in place. The field keeps "-" as typed, but "abc" is replaced
  // by "180".
  const Case cases[] = {
      {"-180", "5", -179, 5, "-179"}, {"181", "9999", 180, 180, "180"},
      {"-", "7", 180, 180, "-"},      {"abc", "-40", 180, -40, "180"},
      {"39", "-39", 39, -39, "39"},
  };
  for (const Case& c : cases) {
    form->Side.eX->setText(c.ex);
    form->Side.eY->setText(c.ey);
    EXPECT_EQ(form->View.CurrentX, c.x) << c.ex << " " << c.ey;
    EXPECT_EQ(form->View.CurrentY, c.y) << c.ex << " " << c.ey;
    EXPECT_EQ(form->Side.eX->text(), c.shownX) << c.ex << " " << c.ey;
  }
  // The view and the minimap follow the last location, (39, -39), which puts the minimap origin at
  // (20, -20).
  EXPECT_EQ(form->View.ViewCenterX, 39);
  EXPECT_EQ(form->View.MiniOriginX, 20);
  EXPECT_EQ(form->View.MiniOriginY, -20);
}

TEST_F(EditingTest, ArrowKeysFollowTheView) {
  Click(At(15, 0));
  QTest::keyClick(form->Edit1, Qt::Key_Right);
  // From 15 the view does not move at 16, and at 17 it shifts by one.
  EXPECT_EQ(form->View.CurrentX, 16);
  EXPECT_EQ(form->View.ViewCenterX, 0);
  QTest::keyClick(form->Edit1, Qt::Key_Right);
  EXPECT_EQ(form->View.CurrentX, 17);
  EXPECT_EQ(form->View.ViewCenterX, 1);
  QTest::keyClick(form->Edit1, Qt::Key_Down);
  EXPECT_EQ(form->View.CurrentY, 1);
  // Other keys move nothing; among them the ones whose codes equal the
  // arrows' codes on other systems (37 to 40).
  for (const Qt::Key key : {Qt::Key_A, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Percent,
                            Qt::Key_Ampersand, Qt::Key_Apostrophe, Qt::Key_ParenLeft}) {
    QTest::keyClick(form->Edit1, key);
    EXPECT_EQ(form->View.CurrentX, 17) << key;
    EXPECT_EQ(form->View.CurrentY, 1) << key;
    EXPECT_EQ(form->View.ViewCenterX, 1) << key;
  }
  form->Side.eX->setText("-179");
  Click(At(-179, 0));
  QTest::keyClick(form->Edit1, Qt::Key_Left);
  // The previous lines place the view at the left edge, so Left at -179 has nowhere to go.
  EXPECT_EQ(form->View.CurrentX, -179) << "stops at the edge";
  EXPECT_EQ(form->windowTitle(), "-179 : 0");
}

TEST_F(EditingTest, DraggingTheMainMap) {
  struct Case {
    const char* name;
    int pressX, releaseX;
    int centre;
  };
  // A drag moves the centre against the drag, two columns right giving -2. A drag of one location,
  // sideways or diagonal, leaves the centre alone. The current location is always where the press
  // was.
  const Case cases[] = {{"neighbour", 2, 3, 0}, {"two to the right", 2, 4, -2},
                        {"one down-left", 0, -1, 0}};
  for (const Case& c : cases) {
    form->View.ViewCenterX = form->View.CurrentX = 0;
    // Redraw after setting View directly, so that At matches the new view.
    form->Redraw(TChange::ViewCentre);
    Drag(At(c.pressX, 0), At(c.releaseX, 0));
    EXPECT_EQ(form->View.ViewCenterX, c.centre) << c.name;
    EXPECT_EQ(form->View.CurrentX, c.pressX) << c.name;
  }
}

TEST_F(EditingTest, DraggingAcrossTheSeam) {
  form->Side.eX->setText("175");
  // Columns 157..194 are drawn; column 181 shows location -179.
  Drag(At(179, 0), At(181, 0));
  // The drag works the same across the seam: two columns right moves the centre from 175 to 173.
  EXPECT_EQ(form->View.CurrentX, 179);
  EXPECT_EQ(form->View.ViewCenterX, 173);
}

TEST_F(EditingTest, MinimapClickDragAndArrows) {
  // MiniOriginX 0: the minimap's window x 136 shows location 0.
  Click(QPoint(146, 161 - 5));
  // x 146 is 10 past location 0's 136, and y 161 is row 0, so 156 is -5. The view centre follows
  // in x.
  EXPECT_EQ(form->View.CurrentX, 10);
  EXPECT_EQ(form->View.CurrentY, -5);
  EXPECT_EQ(form->View.ViewCenterX, 10);
  EXPECT_EQ(form->View.MiniOriginX, 0);
  Drag(QPoint(146, 156), QPoint(155, 156));
  // The minimap drag needs 10 pixels: 9 leave it a click, and 10 shift the origin by -10. The side
  // arrows step 20, from -10 to 10, and the corner arrow moves both axes, to (-10, -20).
  EXPECT_EQ(form->View.MiniOriginX, 0) << "9 pixels are a click";
  Drag(QPoint(146, 156), QPoint(156, 156));
  EXPECT_EQ(form->View.MiniOriginX, -10);
  Click(QPoint(265, 160));  // right middle arrow
  EXPECT_EQ(form->View.MiniOriginX, 10);
  Click(QPoint(5, 30));  // top left arrow
  EXPECT_EQ(form->View.MiniOriginX, -10);
  EXPECT_EQ(form->View.MiniOriginY, -20);
}

TEST_F(EditingTest, WheelMovesTheViewOnly) {
  form->Side.eY->setText("-179");
  const QPoint p = At(0, -179);
  QWheelEvent down(p, form->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form.get(), &down);
  // A notch down from -179 wraps the view to 180 and a notch up wraps back. The selected location
  // stays put.
  EXPECT_EQ(form->View.ViewCenterY, 180);
  EXPECT_EQ(form->View.CurrentY, -179);
  QWheelEvent up(p, form->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(form.get(), &up);
  EXPECT_EQ(form->View.ViewCenterY, -179);
}

TEST_F(EditingTest, OneLocationPerWheelNotch) {
  const QPoint p = At(0, 0);
  struct Step {
    int angle;
    int centre;
  };
  // Four parts of a notch, two notches at once, and back and forth.
  const Step steps[] = {{-30, 0},  {-30, 0}, {-30, 0}, {-30, -1}, {-30, -1},
                        {-30, -1}, {-30, -1}, {-30, -2}, {240, 0}, {90, 0},
                        {-60, 0},  {90, 1},   {-120, 0}};
  for (const Step& s : steps) {
    QWheelEvent e(p, form->mapToGlobal(p), QPoint(), QPoint(0, s.angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &e);
    EXPECT_EQ(form->View.ViewCenterY, s.centre) << s.angle;
  }
  EXPECT_EQ(form->View.CurrentY, 0);
}

TEST_F(EditingTest, HoverFeedback) {
  map().SetLines(2, -3, {"A", "B"});
  Hover(At(2, -3));
  // The status panels show the location's lines, each with a leading space, then x and y.
  EXPECT_EQ(form->windowTitle(), "[2/-3]");
  EXPECT_EQ(form->Status.Panels[0]->text(), " A B");
  EXPECT_EQ(form->Status.Panels[1]->text(), "2");
  EXPECT_EQ(form->Status.Panels[2]->text(), "-3");
  Hover(QPoint(290, 359 + 5));  // left of the first column
  // Left of the first column the title still names a location, -18. Hovering the minimap sets the
  // title, but the panels keep the last map hover.
  EXPECT_EQ(form->windowTitle(), "[-18/0]");
  Hover(QPoint(136, 161));  // the minimap
  EXPECT_EQ(form->windowTitle(), "[0/0]");
  EXPECT_EQ(form->Status.Panels[1]->text(), "-18");
}

TEST_F(EditingTest, MarkerAndMark) {
  Click(At(4, -7));
  QTest::mouseDClick(form.get(), Qt::LeftButton, Qt::NoModifier, At(4, -7));
  // The double-click sets the marker, and BitBtn6 jumps back to it. The view centres on y -7 while
  // the minimap origin stays at 0.
  EXPECT_EQ(form->View.MarkerX, 4);
  EXPECT_EQ(form->View.MarkerY, -7);
  Click(At(0, 0));
  QTest::mouseClick(form->ToolBar.BitBtn6, Qt::LeftButton);
  EXPECT_EQ(form->View.CurrentX, 4);
  EXPECT_EQ(form->View.ViewCenterY, -7);
  EXPECT_EQ(form->View.MiniOriginY, 0);
  QTest::mouseClick(form->Description.Panel7, Qt::LeftButton);
  EXPECT_EQ(map().GetMark(4, -7), 1u);
  // Panel7 toggles the mark between 0 and 1. bExcel only shows a message.
  QTest::mouseClick(form->Description.Panel7, Qt::LeftButton);
  EXPECT_EQ(map().GetMark(4, -7), 0u);
  QTest::mouseClick(form->ToolBar.bExcel, Qt::LeftButton);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], "Не в этой версии :)");
}

TEST_F(EditingTest, ContextMenuOffersFiveJumps) {
  map().SetPortal(3, 3, true);
  for (int i = 1; i <= 7; ++i) map().AddLine(3, 3, "[" + std::to_string(i * 10) + "/-5]");
  map().BuildPortalLinks();
  Click(At(0, 0));
  RightPress(At(3, 3));
  form->PopupMenu1->hide();
  // The title shows the distance from the current (0, 0) to the right-clicked (3, 3), the square
  // root of 18.
  EXPECT_EQ(form->windowTitle(), "4.24264068711928");
  EXPECT_EQ(form->test1->text(), "Локация [3/3]");
  EXPECT_EQ(form->View.CurrentX, 0) << "a right click does not select";
  // Of the seven links only the first five get menu items, in order. N00[2] jumps to the third,
  // [30/-5], and test1 goes to the right-clicked location itself.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(form->N00[i]->isVisible());
    EXPECT_EQ(form->N00[i]->text(), QString("Перейти в [%1/-5]").arg((i + 1) * 10));
  }
  form->N00[2]->trigger();
  EXPECT_EQ(form->View.CurrentX, 30);
  EXPECT_EQ(form->View.CurrentY, -5);
  form->test1->trigger();
  EXPECT_EQ(form->View.CurrentX, 3);
  RightPress(At(5, 5));
  form->PopupMenu1->hide();
  // A location without portal links hides every jump item.
  for (QAction* item : form->N00) EXPECT_FALSE(item->isVisible());
}

TEST_F(EditingTest, RightClickBeyondTheSeamNamesTheWrappedLocation) {
  form->Side.eX->setText("175");
  RightPress(At(183, 2));
  form->PopupMenu1->hide();
  // With the view at 175, column 183 lies past 180 and wraps to 183 - 360 = -177.
  EXPECT_EQ(form->test1->text(), "Локация [-177/2]");
  form->test1->trigger();
  EXPECT_EQ(form->View.CurrentX, -177);
}

TEST_F(EditingTest, MemoCommitsToTheLocationItWasTypedFor) {
  Click(At(1, 1));
  QPlainTextEdit* memo = form->Description.Memo1;
  memo->setFocus();
  ASSERT_TRUE(memo->hasFocus());
  memo->setPlainText("big shop here\nshop\n\nbank\n");
  Click(At(2, 2));
  // Leaving the location commits the memo to (1, 1), not to the newly clicked (2, 2). "shop",
  // which appears inside the earlier "big shop here", is dropped, while the blank line is kept and
  // the trailing one is not.
  EXPECT_EQ(map().Lines(1, 1), (Texts{"big shop here", "", "bank"}));
  EXPECT_TRUE(map().Lines(2, 2).empty());
  EXPECT_EQ(form->View.CurrentX, 2);
  EXPECT_EQ(memo->toPlainText(), "");
}

TEST_F(EditingTest, MemoKeepsBlankedLinesUntilTheNextRefresh) {
  Click(At(1, 1));
  QPlainTextEdit* memo = form->Description.Memo1;
  memo->setFocus();
  const QString longLine = "a teleport to [12/-7] " + QString(300, 'x');
  memo->setPlainText("Alpha\nalpha\n" + longLine);
  form->Edit1->setFocus();
  // "alpha" after "Alpha" is stored as dropped, but the memo shows it as " " until the next
  // refresh. The 300-character line is counted as one line however it wraps.
  EXPECT_EQ(memo->toPlainText(), "Alpha\n \n" + longLine);
  EXPECT_EQ(map().Lines(1, 1).size(), 2u);
  EXPECT_EQ(map().Lines(1, 1)[1].size(), static_cast<size_t>(longLine.size()))
      << "a wrapped line is stored whole";
  EXPECT_TRUE(modified());
}

TEST_F(EditingTest, ClosingWhileTypingKeepsTheText) {
  Click(At(6, 6));
  MarkSaved();
  form->Description.Memo1->setFocus();
  form->Description.Memo1->setPlainText("typed just before closing");
  dialogs.choices = {TAnswer::Yes};
  // Answering Yes to the one question saves, and reading the file back into a fresh map shows the
  // memo was committed before the save.
  ASSERT_TRUE(form->FormClose());
  ASSERT_EQ(dialogs.questions.size(), 1);
  auto saved = std::make_unique<TMap>();
  OverlayMapFile(*saved, work / "map.rqm");
  EXPECT_EQ(saved->Lines(6, 6), (Texts{"typed just before closing"}));
}

TEST_F(EditingTest, EnteringAndLeavingTheMemoKeepsTheStoredLines) {
  const std::vector<Cp1251> cases[] = {
      {"a", ""}, {""}, {"a", "", ""}, {"", "a"}, {"a", "", "b"}};
  QPlainTextEdit* memo = form->Description.Memo1;
  for (const std::vector<Cp1251>& lines : cases) {
    map().SetLines(5, 5, lines);
    Click(At(5, 5));
    Click(CentreOf(memo));
    ASSERT_TRUE(memo->hasFocus());
    Click(At(6, 6));
    // Empty lines, leading or trailing, must survive a visit to the memo without typing. lines[0]
    // labels the failure.
    ASSERT_EQ(map().Lines(5, 5).size(), lines.size()) << lines[0];
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), map().Lines(5, 5).begin())) << lines[0];
  }
}

TEST_F(EditingTest, EnteringAndLeavingTheMemoWithoutAChangeLeavesTheMapSaved) {
  map().SetLines(0, 0, {"a"});
  Click(At(0, 0));
  MarkSaved();
  QPlainTextEdit* memo = form->Description.Memo1;
  memo->setFocus();
  form->Edit1->setFocus();
  // Focus in and out with no change neither marks the map nor adds an undo step. A real change
  // does both, and the undo text names the location.
  EXPECT_FALSE(modified());
  EXPECT_FALSE(form->undo1->isEnabled()) << "nothing to undo";

  memo->setFocus();
  memo->setPlainText("a\nb");
  form->Edit1->setFocus();
  EXPECT_TRUE(modified());
  EXPECT_EQ(form->undo1->text(), QString::fromUtf8("Отменить: описание [0/0]"));
}

}  // namespace
}  // namespace vr
