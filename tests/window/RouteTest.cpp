/*
 * Tests the route dialog TForm4 opened from the main window: the values it offers, when its find
 * button is enabled, its keyboard handling, and how a found or cleared route shows in the map,
 * minimap, title and status bar. WithDialog hooks dialogs.onModal so that the test's code runs
 * while the modal dialog is up; that code must close it. RouteValues counts marked locations over
 * the whole world. Pixels read from the surface are masked to RGB, and PictureIsUpToDate compares
 * the surface with a full redraw.
 */
#include <QApplication>
#include <QTest>
#include <functional>
#include <vector>

#include "TFormFixture.h"
#include "render/TMinimapRenderer.h"
#include "ui/TForm4.h"

namespace vr {
namespace {

// Alpha is masked off so that it matches the RGB-only pixels read by Minimap and MapShowsRoute.
constexpr QRgb kRoute = TMinimapRenderer::kRouteColor & 0xFFFFFF;

class RouteTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    form->Timer1.stop();  // the animation would draw over the surface
  }

  // Runs `open`, which must bring up the route dialog, and `act` on the
  // dialog while it is shown; `act` closes it.
  void WithDialog(const std::function<void()>& open, const std::function<void(TForm4&)>& act) {
    bool shown = false;
    // The hook sees every modal dialog; only a TForm4 counts as shown and gets act.
    dialogs.onModal = [&](QDialog& window) {
      auto* dialog = qobject_cast<TForm4*>(&window);
      if (dialog == nullptr) return;
      shown = true;
      act(*dialog);
      if (dialog->isVisible()) ADD_FAILURE() << "the dialog was left open";
    };
    open();
    // The hook captures shown and act by reference, so it is cleared before they go out of scope.
    dialogs.onModal = nullptr;
    EXPECT_TRUE(shown) << "no route dialog was shown";
  }
  void WithDialog(const std::function<void(TForm4&)>& act) {
    // The usual way in: the toolbar's bLogistic button.
    WithDialog([&] { QTest::mouseClick(form->ToolBar.bLogistic, Qt::LeftButton); }, act);
  }
  static void Type(QLineEdit* edit, const char* text) {
    // Select all and Delete empty the edit, then real keys type the text, so the dialog reacts as
    // it does to a user.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  // From the current location 0/0 to 2/0: the route passes 1/-1.
  void FindRoute() {
    // Only the end X changes; start 0/0 and end Y 0 are the values the dialog offers right after
    // start.
    WithDialog([](TForm4& d) {
      Type(d.Edit3, "2");
      QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    });
  }
  int RouteValues() {
    int n = 0;
    // Every location from -180 to 180 on both axes, 361 by 361, is checked for a non-zero route
    // value.
    for (int x = -180; x <= 180; ++x)
      for (int y = -180; y <= 180; ++y) n += map().Route(x, y) != 0;
    return n;
  }
  // The minimap shows location x/y at window (136 + x, 161 + y).
  QRgb Minimap(int x, int y) const { return SurfacePixel(136 + x, 161 + y) & 0xFFFFFF; }
  // Whether the main map's cell of x/y shows any pixel of the route colour.
  bool MapShowsRoute(int x, int y) const {
    // Built on each call so that the current size, scale and view centre apply.
    const TGeometry g(form->width(), form->height(), form->Settings.Scale, form->View);
    for (int px = 0; px < g.Scale; ++px)
      for (int py = 0; py < g.Scale; ++py)
        if ((SurfacePixel(g.WindowColumnLeft(x) + px, g.WindowRowTop(y) + py) & 0xFFFFFF) == kRoute)
          return true;
    return false;
  }
  bool PictureIsUpToDate() {
    // Copied, because Redraw paints into the same image.
    const QImage shown = form->Images().Surface.copy();
    form->Redraw(TChange::Settings);
    return shown == form->Images().Surface;
  }
};

TEST_F(RouteTest, TheDialogOffersTheCurrentLocationAndTheLastEnd) {
  Click(At(3, 4));
  // An end on the world's edge, 180, must be offered as it is.
  form->View.RouteToX = -7;
  form->View.RouteToY = 180;
  WithDialog([&](TForm4& d) {
    // Centred on the main window, give or take a window frame.
    EXPECT_LE((d.geometry().center() - form->geometry().center()).manhattanLength(), 10);
    EXPECT_EQ(d.windowTitle(), "Поиск пути");
    EXPECT_EQ(d.BitBtn2->text(), "Найти путь");
    EXPECT_EQ(d.BitBtn1->text(), "Очистить карту");
    EXPECT_EQ(d.Edit1->text(), "3");
    EXPECT_EQ(d.Edit2->text(), "4");
    EXPECT_EQ(d.Edit3->text(), "-7");
    EXPECT_EQ(d.Edit4->text(), "180");
    EXPECT_TRUE(d.BitBtn2->isEnabled());
    d.reject();
  });
}

TEST_F(RouteTest, RightAfterStartTheStartIsTheEnd) {
  WithDialog([](TForm4& d) {
    // All four edits read "0", since both start and end are the current location 0/0.
    EXPECT_EQ(d.Edit1->text() + d.Edit2->text() + d.Edit3->text() + d.Edit4->text(), "0000");
    EXPECT_FALSE(d.BitBtn2->isEnabled());
    d.reject();
  });
}

TEST_F(RouteTest, FindIsEnabledOnlyForFourNumbersInTheWorldApart) {
  struct Case {
    const char* start[2];
    const char* end[2];
    bool enabled;
  };
  // Cases include equal start and end, values just past the edge (-181, 181), a lone "-", an empty
  // edit and a non-number.
  const Case cases[] = {
      {{"0", "0"}, {"1", "0"}, true},      {{"0", "0"}, {"0", "0"}, false},
      {{"-180", "5"}, {"180", "5"}, true}, {{"0", "-181"}, {"0", "0"}, false},
      {{"0", "0"}, {"181", "0"}, false},   {{"0", "0"}, {"-", "0"}, false},
      {{"0", ""}, {"1", "0"}, false},      {{"12", "x"}, {"1", "0"}, false},
      {{"7", "-7"}, {"7", "-7"}, false},   {{"7", "-7"}, {"-7", "7"}, true},
  };
  // All cases share one dialog; the button state is read only after all four edits of a case are
  // typed.
  WithDialog([&](TForm4& d) {
    for (const Case& c : cases) {
      Type(d.Edit1, c.start[0]);
      Type(d.Edit2, c.start[1]);
      Type(d.Edit3, c.end[0]);
      Type(d.Edit4, c.end[1]);
      EXPECT_EQ(d.BitBtn2->isEnabled(), c.enabled)
          << c.start[0] << "/" << c.start[1] << " to " << c.end[0] << "/" << c.end[1];
    }
    d.reject();
  });
  // Invalid input only disables the button; no message is shown.
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(RouteTest, EnterFindsTheRouteAndShowsItOnBothMaps) {
  EXPECT_FALSE(MapShowsRoute(1, -1));
  EXPECT_NE(Minimap(1, -1), kRoute);
  WithDialog([](TForm4& d) {
    Type(d.Edit3, "2");
    QTest::keyClick(d.Edit4, Qt::Key_Return);
  });
  EXPECT_EQ(map().Route(0, 0), -1);
  EXPECT_EQ(map().Route(1, -1), -1);
  EXPECT_EQ(map().Route(2, 0), -1);
  // Exactly three locations are marked: 0/0, 1/-1 and 2/0.
  EXPECT_EQ(RouteValues(), 3);
  // 330 s shows as "5", so the minutes are cut down to a whole number, not rounded.
  EXPECT_EQ(form->windowTitle(), "5");  // 330 s from start to end
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is taken back";
  EXPECT_EQ(form->View.RouteToX, 2);
  EXPECT_EQ(form->View.RouteToY, 0);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, -1}, {2, 0}})
    EXPECT_TRUE(MapShowsRoute(x, y)) << x << "/" << y;
  // On the minimap the current location 0/0 has its own mark.
  EXPECT_EQ(Minimap(1, -1), kRoute);
  EXPECT_EQ(Minimap(2, 0), kRoute);
  // 1/0 is next to the route but not on it, so neither map may mark it.
  EXPECT_FALSE(MapShowsRoute(1, 0));
  EXPECT_NE(Minimap(1, 0), kRoute);
  EXPECT_TRUE(PictureIsUpToDate());
}

TEST_F(RouteTest, EnterDoesNothingWhileFindIsDisabled) {
  WithDialog([](TForm4& d) {
    ASSERT_FALSE(d.BitBtn2->isEnabled());
    // Return in an edit with find disabled must leave the dialog open.
    QTest::keyClick(d.Edit3, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  EXPECT_EQ(RouteValues(), 0);
}

TEST_F(RouteTest, OpeningSelectsTheStartSoTypingReplacesIt) {
  Click(At(3, 4));
  WithDialog([&](TForm4& d) {
    // Gives the dialog the focus, so hasFocus and the typed keys refer to it.
    Activate(d);
    EXPECT_TRUE(d.Edit1->hasFocus());
    EXPECT_EQ(d.Edit1->selectedText(), "3");
    TypeKeys("-7");
    EXPECT_EQ(d.Edit1->text(), "-7");
    EXPECT_EQ(d.Edit2->text(), "4");
    d.reject();
  });
}

TEST_F(RouteTest, TabVisitsTheEditsThenTheButtons) {
  WithDialog([&](TForm4& d) {
    Activate(d);
    Type(d.Edit3, "2");
    QStringList order{QApplication::focusWidget()->objectName()};
    // Six tabs go round the six focusable widgets and back to Edit1.
    for (int i = 0; i < 6; ++i) {
      Press(Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "BitBtn2", "BitBtn1",
                                  "Edit1"}));
    d.reject();
  });
}

// Enter presses the button that has the focus; in an edit it presses
// "Найти путь", and nothing while that is disabled, also after the focus
// has been on "Очистить карту" and come back.
TEST_F(RouteTest, EnterPressesTheFocusedButtonAndFromAnEditFind) {
  // Marks a case in which Return left the dialog open.
  constexpr int kOpen = -1;
  struct Case {
    const char* endX;  // "2": the search is possible, "0": start is end
    std::vector<Qt::Key> keys;
    const char* focused;
    int result;
  };
  const std::vector<Case> cases = {
      {"2", {}, "Edit1", TForm4::kFind},
      {"2", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, "Edit4", TForm4::kFind},
      {"2", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, "BitBtn2", TForm4::kFind},
      {"2", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, "BitBtn1",
       TForm4::kClear},
      {"2",
       {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab,
        Qt::Key_Backtab},
       "Edit4", TForm4::kFind},
      {"0", {}, "Edit1", kOpen},
      {"0", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, "BitBtn1", TForm4::kClear},
      {"0", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}, "Edit4",
       kOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("end ") + c.endX + ", Enter on " + c.focused);
    // Each case starts with the three-location route, so a clear has something to remove.
    FindRoute();
    ASSERT_EQ(RouteValues(), 3);
    int result = kOpen;
    WithDialog([&](TForm4& d) {
      Activate(d);
      Type(d.Edit3, c.endX);
      for (const Qt::Key key : c.keys) Press(key);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
      Press(Qt::Key_Return);
      // A dialog still visible means Return did nothing; otherwise the result code shows which
      // button it acted as.
      if (d.isVisible()) d.reject();
      else result = d.result();
    });
    EXPECT_EQ(result, c.result);
    // Only kClear empties the route; finding to 2/0 again gives the same three locations, and a
    // dialog left open changes nothing.
    EXPECT_EQ(RouteValues(), c.result == TForm4::kClear ? 0 : 3);
  }
}

TEST_F(RouteTest, EscapeClosesWithoutChangingTheRouteOrTheEnd) {
  FindRoute();
  ASSERT_EQ(RouteValues(), 3);
  WithDialog([](TForm4& d) {
    // The typed end 50 must not be kept when Escape closes.
    Type(d.Edit3, "50");
    QTest::keyClick(d.Edit3, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(RouteValues(), 3);
  EXPECT_EQ(form->View.RouteToX, 2);
  EXPECT_TRUE(MapShowsRoute(1, -1));
}

TEST_F(RouteTest, ClearingLeavesEveryLocationZeroAndTheEndAsItWas) {
  FindRoute();
  WithDialog([](TForm4& d) {
    Type(d.Edit3, "50");
    // Clearing must not keep the typed end 50 either.
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
  });
  EXPECT_EQ(RouteValues(), 0);
  EXPECT_EQ(form->View.RouteToX, 2);
  EXPECT_FALSE(MapShowsRoute(1, -1));
  EXPECT_NE(Minimap(1, -1), kRoute);
  EXPECT_TRUE(PictureIsUpToDate());
}

TEST_F(RouteTest, TheStatusBarShowsTheRouteTimeUntilTheRouteIsGone) {
  const TStatusBar& bar = form->Status;
  const auto routeTime = [&] {
    // isVisibleTo works whether or not the form itself is on screen; a hidden panel reads as an
    // empty string.
    return bar.RoutePanel->isVisibleTo(form.get()) ? bar.RoutePanel->text() : QString();
  };
  const auto layout = [&] {
    return QList<QRect>{bar.Panels[0]->geometry(), bar.Panels[1]->geometry(),
                        bar.Panels[2]->geometry()};
  };
  const QList<QRect> withoutRoute = layout();
  EXPECT_EQ(routeTime(), "");

  FindRoute();  // 330 s
  EXPECT_EQ(form->windowTitle(), "5");
  EXPECT_EQ(routeTime(), "Путь: 5 мин");
  const QRect panel = bar.RoutePanel->geometry();
  EXPECT_GE(panel.width(), bar.RoutePanel->sizeHint().width()) << "the whole text shows";
  EXPECT_FALSE(panel.intersects(bar.Panels[0]->geometry()));
  // mid(1) skips panel 0, which may give room to the route panel; the X and Y panels must not
  // move.
  EXPECT_EQ(layout().mid(1), withoutRoute.mid(1)) << "X and Y stay where they were";

  Hover(At(4, -3));
  // A hover puts the hovered location in the title, replacing the route time shown there.
  EXPECT_EQ(form->windowTitle(), "[4/-3]");
  EXPECT_EQ(bar.Panels[1]->text(), "4");
  EXPECT_EQ(routeTime(), "Путь: 5 мин") << "the hover texts leave it alone";
  form->resize(900, 650);
  EXPECT_EQ(routeTime(), "Путь: 5 мин");
  EXPECT_EQ(bar.RoutePanel->geometry().size(), panel.size());
  // Back to the starting size, so that the last layout check compares like with like.
  form->resize(1000, 700);

  WithDialog([](TForm4& d) { QTest::keyClick(d.Edit1, Qt::Key_Escape); });
  EXPECT_EQ(routeTime(), "Путь: 5 мин") << "closing the dialog keeps the route";

  WithDialog([](TForm4& d) {
    Type(d.Edit3, "6");
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
  });
  // Six steps of 150 s make 900 s, shown as 15.
  EXPECT_EQ(form->windowTitle(), "15");  // six steps of 150 s
  EXPECT_EQ(routeTime(), "Путь: 15 мин") << "a new search replaces it";

  WithDialog([](TForm4& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); });
  EXPECT_EQ(routeTime(), "");
  EXPECT_EQ(layout(), withoutRoute);
}

TEST_F(RouteTest, TheContextMenuOffersTheRouteToTheClickedLocation) {
  Click(At(-2, 1));
  // The route is offered from the current location -2/1 to the right-clicked 4/-3.
  RightPress(At(4, -3));
  ASSERT_TRUE(form->PopupMenu1->isVisible());
  WithDialog(
      [&] {
        // A click at the centre of work1's entry triggers it as a user would.
        QTest::mouseClick(form->PopupMenu1, Qt::LeftButton, Qt::NoModifier,
                          form->PopupMenu1->actionGeometry(form->work1).center());
      },
      [](TForm4& d) {
        EXPECT_EQ(d.Edit1->text(), "-2");
        EXPECT_EQ(d.Edit2->text(), "1");
        EXPECT_EQ(d.Edit3->text(), "4");
        EXPECT_EQ(d.Edit4->text(), "-3");
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
      });
  EXPECT_EQ(map().Route(-2, 1), -1);
  EXPECT_EQ(map().Route(4, -3), -1);
}

TEST_F(RouteTest, AMenuCaptionThatIsNoLocationKeepsWhatItCannotRead) {
  // The end 11/12 is what the dialog would offer without the caption.
  form->View.RouteToX = 11;
  form->View.RouteToY = 12;
  form->test1->setText("Локация [7/x]");
  // work1 is triggered directly, reading the caption of test1 without the menu being shown.
  WithDialog([&] { form->work1->trigger(); },
             [](TForm4& d) {
               // The readable X, 7, is taken from the caption; the unreadable Y keeps the previous
               // end, 12.
               EXPECT_EQ(d.Edit3->text(), "7");
               EXPECT_EQ(d.Edit4->text(), "12");
               d.reject();
             });
}

}  // namespace
}  // namespace vr
