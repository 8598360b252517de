// Undo and redo in the window: the keys, the context menu's entries, and what
// the screen and the side panel show after them.
#include <QTest>

#include "core/formats/MapFileWriter.h"
#include "TFormFixture.h"
#include "ui/QtText.h"

namespace vr {
namespace {

// Each test edits the map through the window; Saved writes the map to a scratch file so that
// states are compared as file bytes.
class UndoTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    form->Timer1.stop();  // the animation would draw over the surface
  }
  // Sends the key straight to the given widget, whatever has the focus; Undo and Redo send Ctrl+Z
  // and Ctrl+Y to Edit1.
  static void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(to, key, modifiers);
  }
  void Undo() { Key(form->Edit1, Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(form->Edit1, Qt::Key_Y, Qt::ControlModifier); }
  QImage Surface() const { return form->Images().Surface.copy(); }
  std::string Saved() {
    EXPECT_TRUE(SaveMapFile(map(), elsewhere / "bytes.rqm").Saved);
    return test::ReadAll(elsewhere / "bytes.rqm");
  }
};

// The popup menu's undo and redo entries come after its other items and are disabled while the
// history is empty. Each entry then names the last step, here terrain at 12/-7 as typed into eX
// and eY.
TEST_F(UndoTest, TheMenuNamesTheStepsAfterItsOwnItems) {
  const QList<QAction*> items = form->PopupMenu1->actions();
  QStringList names;
  for (const QAction* a : items) names << a->objectName();
  EXPECT_EQ(names, QStringList({"test1", "work1", "N001", "N002", "N003", "N004", "N005", "fill1",
                                "image1", "undo1", "redo1"}));
  EXPECT_EQ(form->undo1->text(), QString::fromUtf8("Отменить"));
  EXPECT_EQ(form->redo1->text(), QString::fromUtf8("Повторить"));
  EXPECT_FALSE(form->undo1->isEnabled());
  EXPECT_FALSE(form->redo1->isEnabled());

  form->Side.eX->setText("12");
  form->Side.eY->setText("-7");
  QTest::mouseClick(form->Side.Ground[2], Qt::LeftButton);
  EXPECT_EQ(form->undo1->text(), QString::fromUtf8("Отменить: местность [12/-7]"));
  EXPECT_TRUE(form->undo1->isEnabled());
  EXPECT_FALSE(form->redo1->isEnabled());
  // Triggering the entry undoes the step, and its name moves to the redo entry.
  form->undo1->trigger();
  EXPECT_TRUE(map().IsUnexplored(12, -7));
  EXPECT_EQ(form->redo1->text(), QString::fromUtf8("Повторить: местность [12/-7]"));
  EXPECT_TRUE(form->redo1->isEnabled());
  EXPECT_FALSE(form->undo1->isEnabled());
  form->redo1->trigger();
  EXPECT_EQ(map().GetTerrain(12, -7), 2u);
}

// Each key redraws what a full redraw shows, and the side panel shows the
// location as stored, not as the user last set it.
TEST_F(UndoTest, KeysUndoAndRedoEveryKindOfEdit) {
  Click(At(1, 1));
  QTest::mouseClick(form->Side.Ground[1], Qt::LeftButton);  // rocks, danger 5
  form->Side.CheckListBox1->SetChecked(0, true);           // road: danger 0
  form->Side.cbDanger->setCurrentIndex(9);
  form->Side.spRadiation->Editor()->setText("40");
  QTest::mouseClick(form->Description.Panel7, Qt::LeftButton);
  EXPECT_EQ(form->Side.cbDanger->currentIndex(), 9);
  // The clicks and panel changes above leave five steps in the history.
  const int steps = static_cast<int>(form->Document().History().Count());
  ASSERT_EQ(steps, 5);

  // states[i] holds the saved bytes after i undos; each undo must change them and leave a surface
  // equal to a full redraw.
  std::vector<std::string> states{Saved()};
  for (int i = 0; i < steps; ++i) {
    Undo();
    states.push_back(Saved());
    EXPECT_NE(states.back(), states[states.size() - 2]) << "undo " << i;
    const QImage afterUndo = Surface();
    form->Redraw(TChange::Settings);
    EXPECT_TRUE(afterUndo == form->Images().Surface) << "undo " << i;
  }
  EXPECT_TRUE(map().IsUnexplored(1, 1));
  EXPECT_EQ(form->Side.cbDanger->currentIndex(), 0) << "the panel shows what is stored";
  EXPECT_FALSE(form->Side.CheckListBox1->Checked(0));
  EXPECT_EQ(form->Side.spRadiation->text(), "0");
  EXPECT_FALSE(modified());

  // Redo walks back from five undos, using Ctrl+Y when i is odd and Ctrl+Shift+Z when i is even,
  // and each press must restore states[i] exactly.
  for (int i = steps - 1; i >= 0; --i) {
    (i % 2 ? Redo() : Key(form->Edit1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(Saved(), states[i]) << "redo " << i;
    const QImage afterRedo = Surface();
    form->Redraw(TChange::Settings);
    EXPECT_TRUE(afterRedo == form->Images().Surface) << "redo " << i;
  }
  EXPECT_EQ(form->Side.cbDanger->currentIndex(), 9);
  EXPECT_TRUE(form->Side.CheckListBox1->Checked(0));
  EXPECT_EQ(form->Side.spRadiation->text(), "40");
  EXPECT_TRUE(modified());
}

// Inside the memo and the coordinate box, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z act on their own text,
// so the terrain step made before stays in the map.
TEST_F(UndoTest, KeysKeepTheirTextMeaningInTheMemoAndTheCoordinateBoxes) {
  Click(At(2, 2));
  QTest::mouseClick(form->Side.Ground[2], Qt::LeftButton);
  ASSERT_EQ(map().GetTerrain(2, 2), 2u);
  QPlainTextEdit* memo = form->Description.Memo1;
  Click(CentreOf(memo));
  ASSERT_TRUE(memo->hasFocus());
  QTest::keyClicks(memo, "abc");
  Key(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(memo->toPlainText(), "abc") << "the memo's own undo";
  Key(memo, Qt::Key_Y, Qt::ControlModifier);
  Key(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  Key(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(map().IsUnexplored(2, 2)) << "the map's step stays";

  form->Side.eX->setFocus();
  QTest::keyClicks(form->Side.eX, "5");
  Key(form->Side.eX, Qt::Key_Z, Qt::ControlModifier);
  Key(form->Side.eX, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_FALSE(map().IsUnexplored(2, 2));
  EXPECT_EQ(map().GetTerrain(2, 2), 2u);
}

// Four arrow presses in the radiation box raise it to 4 but form one history step, and Ctrl+Z in
// the box undoes that map step rather than the box's text.
TEST_F(UndoTest, StepsOfTheRadiationBoxAreOneStepAndItsKeysUndoTheMap) {
  Click(At(3, 3));
  TRadiationSpin* box = form->Side.spRadiation;
  box->setFocus();
  for (int i = 0; i < 4; ++i) QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(map().GetRadiation(3, 3), 4u);
  EXPECT_EQ(form->Document().History().Count(), 1u);
  EXPECT_EQ(form->undo1->text(), QString::fromUtf8("Отменить: радиация [3/3]"));
  Key(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(map().GetRadiation(3, 3), 0u);
  EXPECT_EQ(box->text(), "0");
  EXPECT_EQ(form->Document().History().Count(), 1u) << "undone, not a new step";
}

// Undoing back to the map as started clears the modification, so the close asks nothing and closes
// despite the queued Cancel. After Redo the question comes back, and Cancel keeps the window open.
TEST_F(UndoTest, TheCloseQuestionFollowsTheSavedState) {
  Click(At(4, 4));
  QTest::mouseClick(form->Side.Ground[3], Qt::LeftButton);
  Undo();
  dialogs.choices = {TAnswer::Cancel};
  EXPECT_TRUE(form->FormClose()) << "back at the map as started";
  EXPECT_TRUE(dialogs.questions.isEmpty());
  Redo();
  EXPECT_FALSE(form->FormClose());
  EXPECT_EQ(dialogs.questions.size(), 1);
}

}  // namespace
}  // namespace vr
