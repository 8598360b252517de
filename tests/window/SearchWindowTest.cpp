/*
 * Tests the search window that the main window's tool button opens. The fixture fills the map with
 * described locations and marks the document saved. `Open` then clicks the button and runs each
 * test's actions inside the fake modal hook while the dialog is shown. Typing in the edit fills
 * the two-column list and its header count. The memo follows the selected row. A double click or
 * Return on a row moves the main view there and accepts the dialog. The static `TForm5::LastQuery`
 * carries the query from one opening to the next.
 */
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <functional>

#include "TFormFixture.h"
#include "ui/QtText.h"
#include "ui/TForm5.h"

namespace vr {
namespace {

// Turns a UTF-8 literal into a QString through `ToQString`, so Cyrillic expectations compare with
// what the widgets hold.
QString Q(const char8_t* text) { return ToQString(text); }

class SearchWindowTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    // Stopping the timer keeps the surface still, so the double-click test can compare it with a
    // fresh redraw.
    form->Timer1.stop();  // the animation would draw over the surface
    // Location 5/-3 holds three lines, so it gives a single row while the memo shows all three
    // joined by newlines.
    map().SetLines(5, -3, {"Old shop", "nothing", "shop of arms"});
    map().SetLines(-2, 7, {"Shop"});
    map().SetLines(-2, -9, {"a SHOP"});
    map().SetLines(9, 0, {"bank"});
    // The map holds its text in code page 1251, so the Cyrillic description is converted before it
    // is stored; the tests then expect it back as readable, upper-cased text.
    map().AddLine(7, 8, Utf8ToCp1251(u8"Тут слова про клад"));
    // The same text slot at -180 and at 180: the double-click test checks that the listed -180 is
    // used as it stands and that its own description is shown.
    map().SetLines(-180, 12, {"edge camp"});
    map().SetLines(180, 12, {"far side"});
    // The document starts unmodified, so a test can check that searching leaves `modified()`
    // false.
    MarkSaved();
  }

  // Opens the window with the tool button; `act` plays the user's part.
  int Open(const QString& lastQuery, const std::function<void(TForm5&)>& act) {
    // The window reads the static query when it opens, so it must be set before the click.
    TForm5::LastQuery = lastQuery;
    int result = -1;
    // The hook runs while the dialog is modal, so `act`, `result` and `window` all work on the
    // live dialog; `result` stays -1 if no dialog reaches the hook.
    dialogs.onModal = [&](QDialog& w) {
      auto& f = dynamic_cast<TForm5&>(w);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
      act(f);
      result = f.result();
      window = &f;
    };
    // The click returns only after the dialog has closed and the hook has run.
    QTest::mouseClick(form->ToolBar.BitBtn5, Qt::LeftButton);
    return result;
  }

  // Joins the location and text columns with one space, e.g. "[-2/7] SHOP", so a whole list
  // compares as one QStringList.
  static QStringList Rows(const TForm5& f) {
    QStringList rows;
    for (int r = 0; r < f.Found->rowCount(); ++r)
      rows << f.Found->index(r, 0).data().toString() + " " + f.Found->index(r, 1).data().toString();
    return rows;
  }
  // Column 1's title carries the match count, e.g. "(всего 3)".
  static QString Header(const TForm5& f) {
    return f.Found->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  // Viewport coordinates of the text cell, where QTest mouse events on the grid's viewport must
  // land.
  static QPoint RowCentre(const TForm5& f, int row) {
    return f.Grid->visualRect(f.Found->index(row, 1)).center();
  }

  // A QPointer goes null when the dialog is deleted, which lets a test check that closing destroys
  // the window.
  QPointer<QDialog> window;
};

TEST_F(SearchWindowTest, ThePromptIsSearchedAtOnce) {
  Open(Q(u8"слова или части слов для поиска"), [](TForm5& f) {
    EXPECT_EQ(f.windowTitle(), Q(u8"Поиск объектов на карте по их описанию"));
    EXPECT_EQ(f.Edit1->text(), Q(u8"слова или части слов для поиска"));
    // The description matches although it holds only some of the query's words, and the row shows
    // its text upper-cased.
    EXPECT_EQ(Rows(f), QStringList{Q(u8"[7/8] ТУТ СЛОВА ПРО КЛАД")});
    EXPECT_EQ(f.Found->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), Q(u8"Локация"));
    EXPECT_EQ(Header(f), Q(u8"Найденое описание (всего 1)"));
    // The memo shows the description in its own case, not the row's upper case.
    EXPECT_EQ(f.Memo1->toPlainText(), Q(u8"Тут слова про клад")) << "the first row is selected";
  });
  EXPECT_EQ(dialogs.windows, QStringList{Q(u8"Поиск объектов на карте по их описанию")});
  EXPECT_TRUE(window.isNull()) << "the window is destroyed when it closes";
}

TEST_F(SearchWindowTest, TypingListsByColumnAndAClickShowsTheLinesInTheirOwnCase) {
  Open("", [](TForm5& f) {
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_TRUE(Rows(f).isEmpty());
    EXPECT_EQ(Header(f), Q(u8"Найденое описание (всего 0)"));
    QTest::keyClicks(f.Edit1, "sHo");
    // "sHo" matches the three shop locations whatever their case, and "bank" does not match.
    EXPECT_EQ(Rows(f), (QStringList{"[-2/-9] A SHOP", "[-2/7] SHOP", "[5/-3] SHOP OF ARMS"}));
    EXPECT_EQ(Header(f), Q(u8"Найденое описание (всего 3)"));
    EXPECT_EQ(f.Memo1->toPlainText(), "a SHOP");
    // Row 2 is 5/-3, so the memo switches to all three of its lines.
    QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(f, 2));
    EXPECT_EQ(f.Memo1->toPlainText(), "Old shop\nnothing\nshop of arms");
    QTest::keyClick(f.Grid, Qt::Key_Up);
    EXPECT_EQ(f.Memo1->toPlainText(), "Shop") << "the memo follows the keyboard too";
  });
  // The query is kept as typed, with its mixed case, for the next opening.
  EXPECT_EQ(TForm5::LastQuery, "sHo");
  EXPECT_FALSE(modified());
  // The main view stays at its starting column 0.
  EXPECT_EQ(form->View.CurrentX, 0) << "closing without a double click goes nowhere";
}

TEST_F(SearchWindowTest, NoMatchEmptiesTheListAndTheMemo) {
  Open("bank", [](TForm5& f) {
    EXPECT_EQ(f.Memo1->toPlainText(), "bank");
    // `setText` alone re-runs the search, so the list follows changes that arrive without key
    // events.
    f.Edit1->setText("castle");
    EXPECT_TRUE(Rows(f).isEmpty());
    EXPECT_EQ(Header(f), Q(u8"Найденое описание (всего 0)"));
    EXPECT_EQ(f.Memo1->toPlainText(), "");
    // A query of spaces only lists nothing.
    f.Edit1->setText("  ");
    EXPECT_TRUE(Rows(f).isEmpty());
  });
}

TEST_F(SearchWindowTest, TheLastQueryIsSearchedAgainAtTheNextOpening) {
  // Searching for "BANK" in the first opening is still matched case-insensitively in the second;
  // `Open` sets the static query itself each time.
  Open("nothing here", [](TForm5& f) { f.Edit1->setText("BANK"); });
  Open("BANK", [](TForm5& f) {
    EXPECT_EQ(f.Edit1->text(), "BANK");
    EXPECT_EQ(Rows(f), QStringList{"[9/0] BANK"});
  });
  EXPECT_EQ(dialogs.windows.size(), 2);
}

TEST_F(SearchWindowTest, ADoubleClickMovesTheMainWindowThereAndCloses) {
  const int result = Open("camp", [](TForm5& f) {
    ASSERT_EQ(Rows(f), QStringList{"[-180/12] EDGE CAMP"});
    // A double click as the screen delivers it: press, release, double click, release.
    const QPoint at = RowCentre(f, 0);
    QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(result, QDialog::Accepted);
  // The listed -180 is not folded onto its twin at 180.
  EXPECT_EQ(form->View.CurrentX, -180) << "as listed, not normalised";
  EXPECT_EQ(form->View.CurrentY, 12);
  EXPECT_EQ(form->View.ViewCenterX, -180);
  EXPECT_EQ(form->View.ViewCenterY, 12);
  EXPECT_EQ(form->Side.eX->text(), "-180");
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "edge camp") << "the list of -180 itself";
  // A full redraw must not change the picture; if it does, the move left part of the main window
  // stale.
  const QImage shown = form->Images().Surface.copy();
  form->Redraw(TChange::Settings);
  EXPECT_TRUE(shown == form->Images().Surface) << "the main window shows the new place";
}

TEST_F(SearchWindowTest, CellsCannotBeEdited) {
  Open("shop", [](TForm5& f) {
    const QModelIndex cell = f.Found->index(0, 0);
    EXPECT_FALSE(f.Found->flags(cell) & Qt::ItemIsEditable);
    EXPECT_EQ(f.Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Typing on the grid must not change the cell text.
    QTest::keyClicks(f.Grid, "x");
    EXPECT_EQ(cell.data().toString(), "[-2/-9]");
  });
}

TEST_F(SearchWindowTest, ResizingKeepsTheEditStretched) {
  Open("shop", [](TForm5& f) {
    // Initial layout values: a 282-pixel text column and 18-pixel rows.
    EXPECT_EQ(f.Grid->columnWidth(1), 282);
    EXPECT_EQ(f.Grid->verticalHeader()->defaultSectionSize(), 18);
    f.resize(520, 400);
    EXPECT_EQ(f.Panel1->width(), 520);
    // The edit stretches to the window's right edge minus a 12-pixel margin.
    EXPECT_EQ(f.Edit1->width(), 520 - f.Edit1->x() - 12);
    // The memo keeps its 121-pixel height along the bottom, so at 400 pixels high it starts at
    // 279.
    EXPECT_EQ(f.Memo1->geometry(), QRect(0, 400 - 121, 520, 121));
    // The grid fills exactly the space between the panel and the memo.
    EXPECT_EQ(f.Grid->geometry().bottom() + 1, f.Memo1->y());
    EXPECT_EQ(f.Grid->y(), f.Panel1->height());
  });
}

TEST_F(SearchWindowTest, OpeningSelectsTheQuerySoTypingReplacesIt) {
  Open(Q(u8"слова или части слов для поиска"), [&](TForm5& f) {
    Activate(f);
    EXPECT_TRUE(f.Edit1->hasFocus());
    // The whole query is selected on opening, so the first typed key replaces it.
    EXPECT_EQ(f.Edit1->selectedText(), f.Edit1->text());
    TypeKeys("bank");
    EXPECT_EQ(f.Edit1->text(), "bank");
    EXPECT_EQ(Rows(f), QStringList{"[9/0] BANK"});
  });
}

TEST_F(SearchWindowTest, TheKeyboardWalksTheListAndEnterGoesToTheRow) {
  const int result = Open("shop", [&](TForm5& f) {
    Activate(f);
    // The focus order is edit, list, memo, and back to the edit.
    Press(Qt::Key_Tab);
    EXPECT_TRUE(f.Grid->hasFocus()) << "Tab leads from the edit to the list";
    EXPECT_EQ(f.Memo1->toPlainText(), "a SHOP");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(f.Memo1->toPlainText(), "Old shop\nnothing\nshop of arms");
    Press(Qt::Key_Up);
    EXPECT_EQ(f.Memo1->toPlainText(), "Shop");
    // Round the window and back: the list keeps its row.
    Press(Qt::Key_Tab);
    EXPECT_TRUE(f.Memo1->hasFocus());
    Press(Qt::Key_Tab);
    EXPECT_TRUE(f.Edit1->hasFocus());
    Press(Qt::Key_Tab);
    ASSERT_TRUE(f.Grid->hasFocus());
    // The grid's current row survives the round of focus changes.
    EXPECT_EQ(f.Memo1->toPlainText(), "Shop");
    // Return on row -2/7 accepts the dialog and moves the view there, like a double click.
    Press(Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(form->View.CurrentX, -2);
  EXPECT_EQ(form->View.CurrentY, 7);
  EXPECT_EQ(form->View.ViewCenterX, -2);
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "Shop");
}

TEST_F(SearchWindowTest, TheLocationColumnShowsTheWidestLocationWhole) {
  map().SetLines(-180, -180, {"corner"});
  // At both font sizes the widest coordinate text and the column title must fit whole.
  for (const int points : {8, 13}) {
    QFont font = form->font();
    font.setPointSize(points);
    form->setFont(font);
    Open("corner", [&](TForm5& f) {
      ASSERT_EQ(Rows(f), QStringList{"[-180/-180] CORNER"});
      // The grid's own measure of the column's cells (public on its base).
      const QAbstractItemView* view = f.Grid;
      EXPECT_GE(f.Grid->columnWidth(0), view->sizeHintForColumn(0)) << points << " points";
      EXPECT_GE(f.Grid->columnWidth(0), f.Grid->horizontalHeader()->sectionSizeHint(0))
          << "the title too";
    });
  }
}

TEST_F(SearchWindowTest, AtItsSmallestTheWindowKeepsEveryPartApart) {
  Open("shop", [](TForm5& f) {
    // Asking for 1x1 is clamped to the window's minimum size, and that minimum still has to keep
    // the parts apart.
    f.resize(1, 1);
    ASSERT_EQ(f.size(), f.minimumSize()) << "no smaller than its minimum";
    const QRect panel = f.Panel1->geometry(), grid = f.Grid->geometry(),
                memo = f.Memo1->geometry();
    EXPECT_FALSE(panel.intersects(grid));
    EXPECT_FALSE(grid.intersects(memo));
    EXPECT_FALSE(panel.intersects(memo));
    EXPECT_TRUE(f.rect().contains(memo));
    const QRect label = f.Label1->geometry(), edit = f.Edit1->geometry();
    EXPECT_FALSE(label.intersects(edit));
    EXPECT_GE(label.width(), f.Label1->sizeHint().width()) << "the label is not cut";
    EXPECT_TRUE(f.Panel1->rect().contains(label));
    EXPECT_TRUE(f.Panel1->rect().contains(edit));
    // The edit keeps at least 50 pixels to type in.
    EXPECT_GE(edit.width(), 50);
    // A row of the list still shows.
    EXPECT_GE(f.Grid->viewport()->height(), f.Grid->rowHeight(0));
  });
}

}  // namespace
}  // namespace vr
