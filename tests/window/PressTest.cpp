// A press reaches only the control it was made on, and a control acts only
// after a description being typed has been committed.
#include <gmock/gmock.h>

#include <QTest>
#include <functional>

#include "TFormFixture.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

class PressTest : public test::TFormFixture {
 protected:
  // Selects a location and types into its description with real events.
  void TypeDescription(QPoint location, const QString& text) {
    // The location is selected first, so the typed description belongs to it; the second click
    // puts the focus in the memo.
    Click(location);
    Click(CentreOf(form->Description.Memo1));
    // A failed ASSERT here returns only from this helper, so the calling test goes on and its own
    // checks report the rest.
    ASSERT_TRUE(form->Description.Memo1->hasFocus());
    // Real key events go to whichever widget holds the focus, which was just checked to be the
    // memo.
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  // The check box of a list item, in window pixels.
  QPoint ItemBox(const TCheckListBox* list, int item) const {
    // The check box sits at the left of each item row, whose top is item * kItemHeight; x 5 and y
    // +6 land inside it. For item 3 that is list point (5, 3 * kItemHeight + 6), mapped into
    // window pixels.
    return list->mapTo(form.get(), QPoint(5, item * TCheckListBox::kItemHeight + 6));
  }
};

TEST_F(PressTest, PressesOnTheStatusBarLeaveTheMap) {
  // Every case below checks that the window still shows this selection of 3/4.
  Click(At(3, 4));
  // Location 0/16 lies under the status bar.
  const QPoint bar(At(0, 16).x(), form->height() - TStatusBar::kHeight / 2);
  // Guards the test itself: if this point were not on the status bar, the cases would test presses
  // on the map instead.
  ASSERT_TRUE(form->Status.StatusBar1->isAncestorOf(Under(bar)));
  // The caption of test1 is taken now so that a press reaching the map, which could change it,
  // shows up as a difference.
  const QString menuCaption = form->test1->text();
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  // The cases run one after another without a reset, so each also proves that the cases before it
  // changed nothing.
  const Case cases[] = {
      {"left click", [&] { Click(bar); }},
      {"right click", [&] { Click(bar, Qt::RightButton); }},
      {"double click", [&] { DoubleClick(bar); }},
      {"drag onto the map", [&] { Drag(bar, At(5, 5)); }},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(form->View.CurrentX, 3) << c.name;
    EXPECT_EQ(form->View.CurrentY, 4) << c.name;
    EXPECT_EQ(form->View.ViewCenterX, 0) << c.name;
    EXPECT_EQ(form->View.ViewCenterY, 0) << c.name;
    EXPECT_EQ(form->View.MarkerX, 0) << c.name;
    EXPECT_EQ(form->View.MarkerY, 0) << c.name;
    EXPECT_EQ(form->windowTitle(), "3 : 4") << c.name;
    EXPECT_FALSE(form->PopupMenu1->isVisible()) << c.name;
    EXPECT_EQ(form->test1->text(), menuCaption) << c.name;
    // Hidden after each case so that a menu one case wrongly opened does not carry over into the
    // next.
    form->PopupMenu1->hide();
  }
}

TEST_F(PressTest, PressesOnBlankPartsOfTheSidePanelKeepTheDescriptionBeingTyped) {
  // Leaves "typed" in the memo of 1/1, not yet committed to the map.
  TypeDescription(At(1, 1), "typed");
  const TSidePanel& side = form->Side;
  struct Case {
    const char* name;
    QPoint at;
  };
  const Case cases[] = {
      {"label Радиация", CentreOf(side.Label1)},
      {"label X", CentreOf(side.Label3)},
      {"between the groups", side.Panel1->mapTo(form.get(), QPoint(188, 70))},
      {"separator", side.Panel1->mapTo(form.get(), QPoint(65, 40))},
  };
  for (const Case& c : cases) {
    Click(c.at);
    DoubleClick(c.at);
    EXPECT_TRUE(form->Description.Memo1->hasFocus()) << c.name;
    // Empty lines for 1/1 show that none of these presses committed the typed text.
    EXPECT_TRUE(map().Lines(1, 1).empty()) << c.name;
    EXPECT_EQ(form->Description.Memo1->toPlainText(), "typed") << c.name;
  }
}

TEST_F(PressTest, ALinkTypedBeforeTickingPortalIsOfferedAtOnce) {
  // The link is typed but not committed when the portal item, item 3, is ticked.
  TypeDescription(At(1, 1), "[10/20]");
  Click(ItemBox(form->Side.CheckListBox1, 3));
  ASSERT_TRUE(map().HasPortal(1, 1));
  RightPress(At(1, 1));
  form->PopupMenu1->hide();
  // The press builds the menu entries, so N00[0] keeps its visibility and text after the menu is
  // hidden.
  EXPECT_TRUE(form->N00[0]->isVisible());
  EXPECT_EQ(form->N00[0]->text(), "Перейти в [10/20]");
}

TEST_F(PressTest, EveryControlActsAfterTheDescriptionIsCommitted) {
  const TSidePanel& side = form->Side;
  struct Case {
    const char* name;
    QPoint at;
  };
  const Case cases[] = {
      {"grass", CentreOf(side.Ground[2])},
      {"unexplored", CentreOf(side.imgEmpty)},
      {"flag list", ItemBox(side.CheckListBox1, 0)},
      {"monster list", ItemBox(side.CheckListBox2, 1)},
      {"mark", CentreOf(form->Description.Panel7)},
      {"radiation box", CentreOf(side.spRadiation)},
      {"coordinate box", CentreOf(side.eY)},
      {"marker button", CentreOf(form->ToolBar.BitBtn6)},
  };
  // Incremented before use, x runs from -4 to 3 over the eight cases, so each case types into a
  // fresh location on row 2.
  int x = -5;
  for (const Case& c : cases) {
    ++x;
    TypeDescription(At(x, 2), QString("note %1").arg(x));
    Click(c.at);
    EXPECT_FALSE(form->Description.Memo1->hasFocus()) << c.name;
    // Exactly one line, for example "note -4", shows the control committed the description before
    // acting.
    EXPECT_EQ(map().Lines(x, 2), (Texts{"note " + std::to_string(x)})) << c.name;
  }
}

TEST_F(PressTest, AClickPastTheWorldsEdgeSelectsTheWrappedLocation) {
  // Moves the view centre to column 175, so clicked columns past 180 wrap round the world.
  form->Side.eX->setText("175");
  // Columns 157..194 are drawn; column 181 shows location -179.
  Click(At(181, 3));
  EXPECT_EQ(form->View.CurrentX, -179);
  EXPECT_EQ(form->View.CurrentY, 3);
  EXPECT_EQ(form->Side.eX->text(), "-179");
  EXPECT_EQ(form->windowTitle(), "-179 : 3");
  ASSERT_TRUE(form->FormClose());
  // The saved config uses CRLF line ends and writes CurrentX and CurrentY next to each other.
  EXPECT_THAT(test::ReadAll(work / "config.cfg"),
              ::testing::HasSubstr("\r\nCurrentX=-179\r\nCurrentY=3\r\n"));
}

TEST_F(PressTest, ADoubleClickSetsTheMarkerOnlyOnTheMap) {
  struct Case {
    const char* name;
    int y;
    int markerY;  // 0: the marker stays
  };
  // Row -17 is the first row; its top pixel row 19 belongs to the row above.
  const Case cases[] = {
      {"column labels", 10, 0}, {"last label row", 20, 0}, {"first row", 21, -17}};
  for (const Case& c : cases) {
    // Cleared each time so that a marker set by an earlier case cannot pass a later one.
    form->View.MarkerX = form->View.MarkerY = 0;
    // Each case starts from the same selection in column 4, the column the double click then
    // targets.
    Click(At(4, -7));
    DoubleClick(QPoint(At(4, 0).x(), c.y));
    // A non-zero expected markerY means the marker was set, and then it must be in column 4.
    EXPECT_EQ(form->View.MarkerX, c.markerY ? 4 : 0) << c.name;
    EXPECT_EQ(form->View.MarkerY, c.markerY) << c.name;
  }
}

}  // namespace
}  // namespace vr
