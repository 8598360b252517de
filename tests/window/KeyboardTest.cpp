// The keyboard reaches every command: the tool strip's keys from anywhere in
// the window, Tab through the side panel, Space and Enter on its buttons.
#include <QTest>
#include <functional>

#include "TFormFixture.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

// Every test drives the form of the window fixture through Press, so what a key does depends on
// which widget the test gave the focus to first.
class KeyboardTest : public test::TFormFixture {
 protected:
  // A key as the user presses it, to whatever has the focus, with modifiers.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The key goes to the focused widget, not to the form, so it travels the same path a real
    // press would take. A failed ASSERT here only returns from Press, and the calling test goes
    // on.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus";
    QTest::keyClick(focused, key, modifiers);
  }
  // What the commands leave behind: the file dialogs, messages and windows
  // shown, and where the current location is.
  QString Seen() const {
    // Opens are counted as the recorded filters minus the save presets, so each save is expected
    // to record one of each. One Ctrl+S gives "save 1, open 0", and one Ctrl+O gives "save 0, open
    // 1".
    const qsizetype saves = dialogs.savePresets.size();
    return QString("save %1, open %2, messages [%3], windows [%4], at %5/%6")
        .arg(saves)
        .arg(dialogs.filters.size() - saves)
        .arg(dialogs.messages.join("|"))
        .arg(dialogs.windows.join("|"))
        .arg(form->View.CurrentX)
        .arg(form->View.CurrentY);
  }
  // Clears only what the fake dialogs recorded. The current location stays as it is, which is why
  // the tests reset eX and eY themselves.
  void Forget() {
    dialogs.savePresets.clear();
    dialogs.filters.clear();
    dialogs.messages.clear();
    dialogs.windows.clear();
  }
  // The Tab stops in their order, the map's key catcher first.
  std::vector<QWidget*> TabStops() const {
    // The terrain buttons come in the order they are laid out: Ground[2] grass, Ground[3] sand,
    // Ground[1] rocks, Ground[0] other. That is not their index order.
    const TSidePanel& s = form->Side;
    return {form->Edit1, s.CheckListBox1, s.spRadiation, s.imgEmpty, s.Ground[2],
            s.Ground[3], s.Ground[1],     s.Ground[0],   s.eX,       s.eY,
            s.CheckListBox2, s.cbDanger,  form->Description.Panel7};
  }
  // What the window shows at a point of the map's edge.
  QRgb ShownAtMapEdge() { return form->grab().toImage().pixel(kPanelWidth + 1, 300); }
};

// Each hint ends with its Ctrl key in parentheses, except bExcel, which has no key.
TEST_F(KeyboardTest, HintsNameTheKeys) {
  const TToolBar& t = form->ToolBar;
  struct Case {
    QToolButton* button;
    const char* hint;
  };
  const Case cases[] = {
      {t.BitBtn2, "Сохранить всю карту в файл (Ctrl+S)"},
      {t.BitBtn3, "Загрузить всю карту из файла (Ctrl+O)"},
      {t.BitBtn1, "Добавить к текущей карте другие карты из файлов (Ctrl+M)"},
      {t.bExcel, "Сохранить часть карты в формате Excel"},
      {t.bLogistic, "Поиск кратчайшего пути между локациями (Ctrl+R)"},
      {t.BitBtn5, "Поиск зданий на карте (Ctrl+F)"},
      {t.BitBtn6, "Перейти к помеченой локации (Ctrl+G)"},
      {t.BitBtn7, "Настройка интефейса карты (Ctrl+,)"},
      {t.BitBtn4, "Информация о карте и программе (Ctrl+I)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.hint));
}

// The marker is set apart from 1/1 so that Ctrl+G shows up as a move to 40/-7.
TEST_F(KeyboardTest, EachKeyRunsItsCommandWhereverTheFocusIs) {
  form->View.MarkerX = 40;
  form->View.MarkerY = -7;
  struct Key {
    Qt::Key key;
    const char* seen;
  };
  const Key keys[] = {
      {Qt::Key_S, "save 1, open 0, messages [], windows [], at 1/1"},
      {Qt::Key_O, "save 0, open 1, messages [], windows [], at 1/1"},
      {Qt::Key_M,
       "save 0, open 1, messages [На текущую карту будут наложены новые карты из файлов], "
       "windows [], at 1/1"},
      {Qt::Key_F, "save 0, open 0, messages [], windows [Поиск объектов на карте по их описанию], "
                  "at 1/1"},
      {Qt::Key_R, "save 0, open 0, messages [], windows [Поиск пути], at 1/1"},
      {Qt::Key_I, "save 0, open 0, messages [], windows [Информация], at 1/1"},
      {Qt::Key_Comma, "save 0, open 0, messages [], windows [Настройки], at 1/1"},
      {Qt::Key_G, "save 0, open 0, messages [], windows [], at 40/-7"},
  };
  const TSidePanel& s = form->Side;
  QWidget* const places[] = {form->Edit1, s.CheckListBox1, s.spRadiation, s.Ground[1], s.eY,
                             s.cbDanger,  form->Description.Memo1};
  // Each of the eight keys is pressed from each of the seven places, 56 presses in all, so no
  // widget can swallow a shortcut.
  for (QWidget* place : places) {
    for (const Key& k : keys) {
      // The location is reset to 1/1 before every key, so a move from the Ctrl+G before does not
      // leak into the next expected string.
      form->Side.eX->setText("1");
      form->Side.eY->setText("1");
      // The form is made the active window again before the focus is set, because the dialogs the
      // previous key opened may have taken the activation.
      Activate(*form);
      place->setFocus(Qt::TabFocusReason);
      // Fails at once, naming the widget, if it will not take the focus, since every later check
      // would be meaningless.
      ASSERT_TRUE(place->hasFocus()) << place->objectName().toStdString();
      Forget();
      Press(k.key, Qt::ControlModifier);
      EXPECT_EQ(Seen(), QString::fromUtf8(k.seen))
          << place->objectName().toStdString() << " "
          << QKeySequence(k.key).toString().toStdString();
    }
  }
}

// The text typed at 3/4 has to land at 3/4, not at 40/-7 where Ctrl+G moves. The memo loses the
// focus the way a button press takes it.
TEST_F(KeyboardTest, AKeyTakesTheDescriptionBeingTypedAsAPressOnTheButtonDoes) {
  form->View.MarkerX = 40;
  form->View.MarkerY = -7;
  Click(At(3, 4));
  Click(CentreOf(form->Description.Memo1));
  TypeKeys("typed");
  Press(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(form->View.CurrentX, 40);
  EXPECT_EQ(map().Lines(3, 4), (Texts{"typed"})) << "kept where it was typed";
  EXPECT_TRUE(map().Lines(40, -7).empty());
  EXPECT_FALSE(form->Description.Memo1->hasFocus());
}

TEST_F(KeyboardTest, TypingLosesNoCharacterToTheKeys) {
  Click(At(3, 4));
  Click(CentreOf(form->Description.Memo1));
  // The string holds every shortcut letter, in both cases, plus the comma and +-=. Without Ctrl
  // none of them may run a command or change the scale, which the check on scale 20 confirms.
  const QString typed = "somfrig,+-=SOMFRIG";
  TypeKeys(typed);
  EXPECT_EQ(form->Description.Memo1->toPlainText(), typed);
  // A coordinate typed with its sign.
  Click(CentreOf(form->Side.eX));
  // Ctrl+A selects the old text of eX so that the typed "-12" replaces it.
  QTest::keyClick(form->Side.eX, Qt::Key_A, Qt::ControlModifier);
  TypeKeys("-12");
  EXPECT_EQ(form->View.CurrentX, -12);
  EXPECT_EQ(form->Side.eX->text(), "-12");
  EXPECT_EQ(map().Lines(3, 4), (Texts{"somfrig,+-=SOMFRIG"}));
  EXPECT_EQ(form->Settings.Scale, 20);
  // X comes from eX and Y stays at 4 from the click on 3/4. The typing opened nothing.
  EXPECT_EQ(Seen(), "save 0, open 0, messages [], windows [], at -12/4");
}

TEST_F(KeyboardTest, TabWalksTheSidePanelInTheOrderItIsSeen) {
  Click(At(1, 1));
  const std::vector<QWidget*> stops = TabStops();
  ASSERT_TRUE(stops[0]->hasFocus());
  // This is the first column of the map area, right of the panel. Its colour without the focus
  // frame is the reference.
  const QRgb edge = SurfacePixel(kPanelWidth + 1, 300);
  EXPECT_EQ(ShownAtMapEdge(), edge) << "no frame after a click on the map";
  // Two rounds show that Tab wraps around. Index i % size brings i = 13 back to stops[0], the key
  // catcher.
  for (size_t round = 0; round < 2; ++round) {
    for (size_t i = 1; i <= stops.size(); ++i) {
      Press(Qt::Key_Tab);
      QWidget* stop = stops[i % stops.size()];
      ASSERT_TRUE(stop->hasFocus()) << "stop " << i << " " << stop->objectName().toStdString();
      if (stop == form->Edit1) {
        // The key catcher is hidden: the map shows that it has the keys.
        EXPECT_EQ(ShownAtMapEdge(), form->palette().color(QPalette::Highlight).rgb());
      } else {
        EXPECT_FALSE(stop->visibleRegion().isEmpty()) << stop->objectName().toStdString();
        EXPECT_EQ(ShownAtMapEdge(), edge);
      }
    }
  }
  // Walking backwards from stops[0], the first Backtab must reach the last stop, and the loop ends
  // at stops[1].
  for (size_t i = stops.size() - 1; i > 0; --i) {
    Press(Qt::Key_Backtab);
    ASSERT_TRUE(stops[i]->hasFocus()) << "back to stop " << i;
  }
  // The map reached by Tab takes the arrows.
  Press(Qt::Key_Backtab);
  ASSERT_TRUE(form->Edit1->hasFocus());
  // The click on 1/1 made it current, so Right gives X 2.
  Press(Qt::Key_Right);
  EXPECT_EQ(form->View.CurrentX, 2);
  Click(At(2, 2));
  EXPECT_EQ(ShownAtMapEdge(), edge) << "a click on the map takes the frame away";
}

// The focus is on Edit1 at start, yet the edge shows no frame. The highlight appears only when Tab
// brings the focus.
TEST_F(KeyboardTest, TheMapHasTheKeysAtStart) {
  ASSERT_TRUE(form->Edit1->hasFocus());
  Press(Qt::Key_Down);
  EXPECT_EQ(form->View.CurrentY, 1);
  EXPECT_EQ(ShownAtMapEdge(), SurfacePixel(kPanelWidth + 1, 300));
}

TEST_F(KeyboardTest, SpaceAndEnterOnATerrainButtonDoWhatAClickDoes) {
  struct Case {
    const char* name;
    QWidget* button;
  };
  const TSidePanel& s = form->Side;
  const Case buttons[] = {{"grass", s.Ground[2]},  {"sand", s.Ground[3]},
                          {"rocks", s.Ground[1]},  {"other", s.Ground[0]},
                          {"unexplored", s.imgEmpty}};
  // Location 0/y is clicked, 1/y and 2/y get the keys.
  int y = -5;
  for (const Case& c : buttons) {
    ++y;
    for (int x = 0; x <= 2; ++x) {
      // All three locations of the row start alike, so any difference afterwards comes from the
      // button alone.
      map().SetUnexplored(x, y, false);
      map().SetTerrain(x, y, 1);
      map().SetDanger(x, y, 0);
      map().SetMonsters(x, y, 5);
    }
    // Shown as a map file read would show it: an edit redraws only itself.
    form->Redraw(TChange::WholeMap);
    Click(At(0, y));
    Click(CentreOf(c.button));
    // The ground texts are taken after the click, so the keys are checked against what the click
    // left.
    const QString shown[4] = {s.Ground[0]->text(), s.Ground[1]->text(), s.Ground[2]->text(),
                              s.Ground[3]->text()};
    for (const auto& [x, key] : {std::pair{1, Qt::Key_Space}, std::pair{2, Qt::Key_Return}}) {
      Click(At(x, y));
      c.button->setFocus(Qt::TabFocusReason);
      Press(key);
      EXPECT_TRUE(c.button->hasFocus()) << c.name << ": the keys stay on the button";
      EXPECT_EQ(map().IsUnexplored(x, y), map().IsUnexplored(0, y)) << c.name << " " << x;
      EXPECT_EQ(map().GetTerrain(x, y), map().GetTerrain(0, y)) << c.name << " " << x;
      EXPECT_EQ(map().GetDanger(x, y), map().GetDanger(0, y)) << c.name << " " << x;
      // Monsters stay at 5, because these buttons leave the monster count alone.
      EXPECT_EQ(map().GetMonsters(x, y), 5u) << c.name << " " << x;
      for (int t = 0; t < 4; ++t) EXPECT_EQ(s.Ground[t]->text(), shown[t]) << c.name << " " << t;
      // After a full redraw the image must not change, which proves that the key's own partial
      // redraw left both maps right.
      const QImage after = form->Images().Surface.copy();
      form->Redraw(TChange::Settings);
      EXPECT_TRUE(after == form->Images().Surface) << c.name << ": both maps redrawn";
    }
  }
  // The click and the keys did something: grass for the first row.
  EXPECT_EQ(map().GetTerrain(1, -4), 2u);
  EXPECT_FALSE(map().IsUnexplored(2, -4));
  EXPECT_EQ(map().GetDanger(2, -4), 5u);
  EXPECT_TRUE(map().IsUnexplored(2, 0)) << "the unexplored button";
}

TEST_F(KeyboardTest, SpaceOnTheMarkTogglesIt) {
  Click(At(3, 3));
  form->Description.Panel7->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Space);
  EXPECT_EQ(map().GetMark(3, 3), 1u);
  // The keypad Enter toggles the mark back from 1 to 0, just as Space set it.
  Press(Qt::Key_Enter);
  EXPECT_EQ(map().GetMark(3, 3), 0u);
}

}  // namespace
}  // namespace vr
