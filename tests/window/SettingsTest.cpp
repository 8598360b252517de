/*
 * Tests the settings dialog: its controls and texts, and the round trip from `ShowSettings`
 * through the controls to `ReadSettings`. It also covers range clamping of scale and danger,
 * colour swatches driven by the fake colour dialog, and what OK, Cancel, Escape, the close box and
 * the defaults button do to the main window. Some tests build `TFormSetup` directly. Others go
 * through `WithSetup`, which clicks the toolbar button and runs the test's actions inside the fake
 * modal hook; those actions must close the dialog. The cases show scale kept within 15..40 and
 * danger within 1..15, with empty or sign-only text taken as the lower bound.
 */
#include <QGroupBox>
#include <QTest>
#include <functional>

#include "TFormFixture.h"
#include "ui/TFormSetup.h"

namespace vr {
namespace {

// Settings in which every value differs from its default and from the others.
TSettings Unusual() {
  TSettings s;
  // A file name is set too, so a test can check that `ReadSettings` leaves its target's file name
  // alone.
  s.FileName = "/somewhere/else.rqm";
  s.Scale = 35;
  s.Danger = 11;
  // Each colour is three consecutive byte values, so a swatch wired to the wrong setting shows up
  // as a wrong colour.
  s.ColorRoad = Rgb(1, 2, 3);
  s.ColorSafety = Rgb(4, 5, 6);
  s.ColorRiver = Rgb(7, 8, 9);
  s.ColorDesert = Rgb(10, 11, 12);
  s.ColorRock = Rgb(13, 14, 15);
  s.ColorUnknow = Rgb(16, 17, 18);
  s.ColorMiniGrid = Rgb(19, 20, 21);
  s.ColorGrid = Rgb(22, 23, 24);
  s.ColorRegionFrame = Rgb(25, 26, 27);
  s.ShowMiniRoad = false;
  s.ShowMiniGrid = true;
  s.ShowRoad = false;
  s.ShowGrid = true;
  return s;
}

TSettings Defaults(const std::string& fileName) {
  TSettings s;
  // The file name is overwritten after the defaults, so comparisons with settings read from the
  // dialog concern only what the dialog shows.
  SetDefaultSettings(s);
  s.FileName = fileName;
  return s;
}

void TypeInto(TSpinEdit* spin, const char* text) {
  // Selecting everything first makes the typed text replace the old value, not add to it.
  spin->Editor()->selectAll();
  // `keyClicks` with an empty string sends no key, so Backspace on the selection is what empties
  // the field.
  if (*text == '\0') QTest::keyClick(spin->Editor(), Qt::Key_Backspace);
  else QTest::keyClicks(spin->Editor(), text);
}

class SettingsTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    form->Timer1.stop();  // the animation would change the surface
    // An 11 by 11 block of explored terrain 2 with a road along x = 0. The grass colour, the road
    // and the grid setting therefore all show on the surface and in the minimap.
    for (int x = -5; x <= 5; ++x)
      for (int y = -5; y <= 5; ++y) {
        map().SetUnexplored(x, y, false);
        map().SetTerrain(x, y, 2);
        map().SetRoad(x, y, x == 0);
      }
    // A full redraw, so the pictures taken later start from what the current settings draw.
    form->Redraw(TChange::Settings);
  }

  // Clicks the settings button and runs `act` on the dialog while it is
  // shown; `act` closes it.
  void WithSetup(const std::function<void(TFormSetup&)>& act) {
    bool shown = false;
    dialogs.onModal = [&](QDialog& window) {
      auto* dialog = qobject_cast<TFormSetup*>(&window);
      // Other modal windows that pass through the hook are ignored; only the settings dialog runs
      // `act`.
      if (dialog == nullptr) return;
      shown = true;
      act(*dialog);
      // `act` must close the dialog, or the click below would never return in a real run.
      if (dialog->isVisible()) ADD_FAILURE() << "the dialog was left open";
    };
    QTest::mouseClick(form->ToolBar.BitBtn7, Qt::LeftButton);
    // Cleared so that a later modal window does not call a hook whose captures have gone out of
    // scope.
    dialogs.onModal = nullptr;
    // Fails when the button never reached the dialog.
    EXPECT_TRUE(shown) << "no settings dialog was shown";
  }
  // Starts the program again, reading config.cfg from the working directory.
  void Restart() {
    form.reset();
    // The new form reads config.cfg from the working directory as it is built.
    form = std::make_unique<TForm1>(dialogs);
    form->resize(1000, 700);
    form->show();
    // Stopped as in SetUp, so the pictures stay comparable.
    form->Timer1.stop();
  }
  static void Ok(TFormSetup& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }
  static void Cancel(TFormSetup& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }
  static TSettings Shown(const TFormSetup& d) {
    TSettings s;
    // Reads the controls into a fresh `TSettings`, i.e. what OK would take.
    d.ReadSettings(s);
    return s;
  }
};

TEST_F(SettingsTest, TheDialogAndItsControls) {
  // Built directly rather than through the button, so its controls can be checked without closing
  // it.
  TFormSetup d(dialogs, form.get());
  EXPECT_EQ(d.windowTitle(), "Настройки");
  EXPECT_EQ(d.size(), QSize(174, 497));
  EXPECT_EQ(d.SpinEdit1->toolTip(), "Масштаб карты");
  EXPECT_EQ(d.SpinEdit2->toolTip(), "Минимальный уровень заслонов, отображаемый на карте");
  // The danger spin box is skipped by Tab, while the scale box takes focus.
  EXPECT_FALSE(d.SpinEdit2->focusPolicy() & Qt::TabFocus) << "the Tab key passes it by";
  EXPECT_TRUE(d.SpinEdit1->focusPolicy() & Qt::TabFocus);
  const std::pair<QAbstractButton*, const char*> texts[] = {
      {d.cbMiniRoad, "Дороги на миникарте"},  {d.cbMiniGrid, "Сетка на миникарте"},
      {d.cbRoad, "Дорога на основ. карте"},   {d.cbGrid, "Сетка на основной карте"},
      {d.BitBtn1, "OK"}, {d.BitBtn2, "Cancel"}, {d.BitBtn3, "Стандартные настройки"}};
  for (const auto& [button, text] : texts) EXPECT_EQ(button->text(), QString::fromUtf8(text));
  auto* group = d.findChild<QGroupBox*>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Цвета ландшафта");
  // Each swatch has its label beside it.
  const char* labels[9] = {"Дороги", "Купол",     "Трава",         "Песок",        "Камни",
                           "Прочее", "Минисетка", "Основн. сетка", "Рамка региона"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(d.Panel[i]->objectName(), QString("Panel%1").arg(i + 1));
    EXPECT_EQ(d.Panel[i]->cursor().shape(), Qt::PointingHandCursor);
    // The label is looked up 40 pixels to the right of each swatch's centre, i.e. beside it in the
    // group box.
    const QWidget* label = group->childAt(d.Panel[i]->geometry().center() + QPoint(40, 0));
    ASSERT_NE(qobject_cast<const QLabel*>(label), nullptr) << i;
    EXPECT_EQ(qobject_cast<const QLabel*>(label)->text(), QString::fromUtf8(labels[i])) << i;
  }
}

TEST_F(SettingsTest, EveryControlReadsBackWhatItWasGiven) {
  TFormSetup d(dialogs, form.get());
  const TSettings given = Unusual();
  d.ShowSettings(given);
  // Each setting on its own control: the swatches in the order of the table.
  EXPECT_EQ(d.SpinEdit1->text(), "35");
  EXPECT_EQ(d.SpinEdit2->text(), "11");
  const TColor order[9] = {given.ColorRoad,   given.ColorSafety, given.ColorRiver,
                           given.ColorDesert, given.ColorRock,   given.ColorUnknow,
                           given.ColorMiniGrid, given.ColorGrid, given.ColorRegionFrame};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(d.Panel[i]->palette().color(QPalette::Window),
              QColor(RedOf(order[i]), GreenOf(order[i]), BlueOf(order[i])))
        << i;
  EXPECT_FALSE(d.cbMiniRoad->isChecked());
  EXPECT_TRUE(d.cbMiniGrid->isChecked());
  EXPECT_FALSE(d.cbRoad->isChecked());
  EXPECT_TRUE(d.cbGrid->isChecked());

  TSettings back = Defaults("kept.rqm");
  // `ReadSettings` fills every shown value into `back` but keeps its "kept.rqm" file name, so
  // `back` must equal `given` apart from that name.
  d.ReadSettings(back);
  TSettings expected = given;
  expected.FileName = "kept.rqm";
  EXPECT_TRUE(back == expected);
}

TEST_F(SettingsTest, ValuesOutsideTheRangesShowAsTheNearestBound) {
  struct Case {
    int scale, danger;
    const char *scaleShown, *dangerShown;
  };
  // Scale clamps to 15..40 and danger to 1..15: 10 shows 15, 41 shows 40, -1 shows 1, 16 shows 15,
  // and 17/3 show as they are.
  const Case cases[] = {{10, 0, "15", "1"}, {41, 16, "40", "15"}, {-5, -1, "15", "1"},
                        {17, 3, "17", "3"}};
  for (const Case& c : cases) {
    TFormSetup d(dialogs, form.get());
    TSettings s = Unusual();
    s.Scale = c.scale;
    s.Danger = c.danger;
    d.ShowSettings(s);
    EXPECT_EQ(d.SpinEdit1->text(), c.scaleShown) << c.scale;
    EXPECT_EQ(d.SpinEdit2->text(), c.dangerShown) << c.danger;
  }
}

TEST_F(SettingsTest, TypedValuesAreBroughtIntoTheRangeByOk) {
  struct Case {
    const char *scale, *danger;
    int storedScale, storedDanger;
  };
  // Typed text is clamped on OK: "100" gives 40 and "99" gives 15; "", "-" and "0" give the lower
  // bounds 15 and 1.
  const Case cases[] = {{"100", "99", 40, 15}, {"3", "0", 15, 1}, {"", "", 15, 1},
                        {"17", "4", 17, 4},    {"-", "-3", 15, 1}, {"40", "15", 40, 15}};
  for (const Case& c : cases) {
    WithSetup([&](TFormSetup& d) {
      TypeInto(d.SpinEdit1, c.scale);
      TypeInto(d.SpinEdit2, c.danger);
      // Nothing is clamped while typing; only OK brings the text into range.
      EXPECT_EQ(d.SpinEdit1->text(), c.scale) << "typed as it is";
      Ok(d);
    });
    EXPECT_EQ(form->Settings.Scale, c.storedScale) << '"' << c.scale << '"';
    EXPECT_EQ(form->Settings.Danger, c.storedDanger) << '"' << c.danger << '"';
  }
}

TEST_F(SettingsTest, OpeningSelectsTheScaleSoTypingReplacesIt) {
  WithSetup([&](TFormSetup& d) {
    Activate(d);
    EXPECT_TRUE(d.SpinEdit1->hasFocus());
    // The default scale is 20, and its text is selected so that typing "30" replaces it.
    EXPECT_EQ(d.SpinEdit1->Editor()->selectedText(), "20");
    TypeKeys("30");
    EXPECT_EQ(d.SpinEdit1->text(), "30");
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(form->Settings.Scale, 30);
}

// Return closes the dialog as OK does, with each text read by the same rule.
TEST_F(SettingsTest, ReturnReadsTheTypedTextsAsOkDoes) {
  struct Case {
    int spin;  // 1: scale, 2: danger
    const char* text;
    int stored;
  };
  // "+" on its own is read like an empty field and gives the lower bound.
  const Case cases[] = {{1, "", 15},  {1, "-", 15}, {1, "+", 15}, {1, "100", 40},
                        {1, "3", 15}, {1, "17", 17}, {2, "", 1},  {2, "-", 1},
                        {2, "+", 1},  {2, "100", 15}, {2, "3", 3}};
  for (const Case& c : cases) {
    // Both values are reset before each case, so the stored value can only come from the typed
    // text.
    form->Settings.Scale = 20;
    form->Settings.Danger = 7;
    WithSetup([&](TFormSetup& d) {
      Activate(d);
      TSpinEdit* spin = c.spin == 1 ? d.SpinEdit1 : d.SpinEdit2;
      spin->setFocus();
      TypeInto(spin, c.text);
      Press(Qt::Key_Return);
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(d.result(), TFormSetup::kOk);
    });
    const int stored = c.spin == 1 ? form->Settings.Scale : form->Settings.Danger;
    EXPECT_EQ(stored, c.stored) << "SpinEdit" << c.spin << " \"" << c.text << '"';
  }
}

TEST_F(SettingsTest, LeavingASpinEditBringsItsTextIntoTheRange) {
  WithSetup([&](TFormSetup& d) {
    // Focus moves only inside an active window; this makes the dialog active without the fixture's
    // `Activate`.
    QApplication::setActiveWindow(&d);
    d.SpinEdit1->setFocus();
    TypeInto(d.SpinEdit1, "100");
    // Moving focus away clamps the text at once: "100" becomes "40", and empty becomes "15".
    d.cbGrid->setFocus();
    EXPECT_EQ(d.SpinEdit1->text(), "40");
    d.SpinEdit1->setFocus();
    TypeInto(d.SpinEdit1, "");
    d.cbGrid->setFocus();
    EXPECT_EQ(d.SpinEdit1->text(), "15");
    Cancel(d);
  });
}

TEST_F(SettingsTest, ArrowsStepWithinTheRange) {
  TFormSetup d(dialogs, form.get());
  d.ShowSettings(Unusual());  // scale 35, danger 11
  // From 35 the scale steps up to 40 and stays there; from 17 it steps down only as far as 15.
  // Danger steps by 1, from 11 to 10.
  QTest::keyClick(d.SpinEdit1, Qt::Key_Up);
  EXPECT_EQ(d.SpinEdit1->text(), "40");
  QTest::keyClick(d.SpinEdit1, Qt::Key_Up);
  EXPECT_EQ(d.SpinEdit1->text(), "40");
  TypeInto(d.SpinEdit1, "17");
  QTest::keyClick(d.SpinEdit1, Qt::Key_Down);
  EXPECT_EQ(d.SpinEdit1->text(), "15");
  QTest::keyClick(d.SpinEdit2, Qt::Key_Down);
  EXPECT_EQ(d.SpinEdit2->text(), "10");
}

TEST_F(SettingsTest, SwatchesTakeTheColourChosenInTheColourDialog) {
  TFormSetup d(dialogs, form.get());
  d.ShowSettings(Unusual());
  // The fake colour dialog answers in order: the first click picks a colour, and `nullopt` cancels
  // the second.
  dialogs.colorAnswers = {QColor(200, 100, 50), std::nullopt};
  QTest::mouseClick(d.Panel[4], Qt::LeftButton);  // rocks
  QTest::mouseClick(d.Panel[8], Qt::LeftButton);  // region frame, cancelled
  ASSERT_EQ(dialogs.colorsShown.size(), 2);
  // The colour dialog opens at the swatch's current colour, ColorRock from `Unusual`.
  EXPECT_EQ(dialogs.colorsShown[0], QColor(13, 14, 15)) << "starts from the swatch's colour";
  EXPECT_EQ(dialogs.colorsShown[1], QColor(25, 26, 27));
  const TSettings s = Shown(d);
  EXPECT_EQ(s.ColorRock, Rgb(200, 100, 50));
  // A cancelled pick leaves the region frame colour as it was.
  EXPECT_EQ(s.ColorRegionFrame, Rgb(25, 26, 27));
  EXPECT_EQ(s.ColorRiver, Rgb(7, 8, 9)) << "only the clicked swatch changes";
}

TEST_F(SettingsTest, ClosingWithoutOkAfterChangingEveryControlChangesNothing) {
  const std::pair<const char*, std::function<void(TFormSetup&)>> closers[] = {
      {"Cancel", Cancel},
      {"Escape", [](TFormSetup&) { Press(Qt::Key_Escape); }},
      {"the close box", [](TFormSetup& d) { d.close(); }},
  };
  const TSettings before = form->Settings;
  const QImage picture = form->Images().Surface.copy();
  const QString grass = form->Side.Ground[2]->styleSheet();
  for (const auto& [name, close] : closers) {
    WithSetup([&](TFormSetup& d) {
      Activate(d);
      d.ShowSettings(Unusual());
      dialogs.colorAnswers = {QColor(1, 1, 1)};
      // Panel 2 is the grass swatch, and the fake dialog recolours it before the close.
      QTest::mouseClick(d.Panel[2], Qt::LeftButton);
      TypeInto(d.SpinEdit1, "25");
      QTest::mouseClick(d.cbGrid, Qt::LeftButton);
      // Focus is put back in the spin box, so leaving it during the close must not apply anything
      // either.
      d.SpinEdit1->setFocus();
      close(d);
      EXPECT_FALSE(d.isVisible()) << name;
    });
    // Settings, the main surface and the grass button's style are all unchanged after each way of
    // closing.
    EXPECT_TRUE(form->Settings == before) << name;
    EXPECT_TRUE(form->Images().Surface == picture) << name;
    EXPECT_EQ(form->Side.Ground[2]->styleSheet(), grass) << name;
  }
}

TEST_F(SettingsTest, ColoursThatConfigHoldsOutsideTwentyFourBitsStayAsTheyWereRead) {
  test::WriteAll(work / "config.cfg",
           "Version=1.11\r\nColorRoad=-5\r\nColorGrid=16777216\r\nColorRiver=7391360\r\n");
  Restart();
  ASSERT_EQ(form->Settings.ColorRoad, -5);
  WithSetup([&](TFormSetup& d) {
    dialogs.colorAnswers = {QColor(10, 250, 20)};
    QTest::mouseClick(d.Panel[2], Qt::LeftButton);  // grass
    Ok(d);
  });
  // OK keeps such values exactly as read when their swatch was not chosen.
  EXPECT_EQ(form->Settings.ColorRoad, -5);
  EXPECT_EQ(form->Settings.ColorGrid, 16777216);
  EXPECT_EQ(form->Settings.ColorRiver, Rgb(10, 250, 20)) << "a swatch chosen is taken";
  // Closing the form writes config.cfg, which must hold the same out-of-range numbers.
  ASSERT_TRUE(form->FormClose());
  const std::string written = test::ReadAll(work / "config.cfg");
  EXPECT_NE(written.find("\r\nColorRoad=-5\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\r\nColorGrid=16777216\r\n"), std::string::npos) << written;
}

TEST_F(SettingsTest, DefaultsFillTheControlsAndOkAppliesThem) {
  form->Settings = Unusual();
  // The main window is drawn with the unusual settings, so applying the defaults has something to
  // change.
  form->Redraw(TChange::Settings);
  const TSettings unusual = form->Settings;
  WithSetup([&](TFormSetup& d) {
    // The defaults button only refills the controls; the dialog stays open and the settings are
    // untouched until OK.
    QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    TSettings shown = Shown(d);
    shown.FileName = unusual.FileName;
    EXPECT_TRUE(shown == Defaults(unusual.FileName));
    EXPECT_EQ(d.SpinEdit1->text(), "20");
    Cancel(d);
  });
  EXPECT_TRUE(form->Settings == unusual) << "Cancel discards the defaults";

  WithSetup([&](TFormSetup& d) {
    QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    Ok(d);
  });
  // After OK the stored settings equal the defaults, apart from the file name.
  EXPECT_TRUE(form->Settings == Defaults(unusual.FileName))
      << "every default, the region frame and the main map's roads included";
}

TEST_F(SettingsTest, OkRedrawsEverythingThatShowsTheSettings) {
  const QImage before = form->Images().Surface.copy();
  WithSetup([&](TFormSetup& d) {
    dialogs.colorAnswers = {QColor(10, 250, 20)};
    QTest::mouseClick(d.Panel[2], Qt::LeftButton);  // grass
    TypeInto(d.SpinEdit1, "30");
    // The grid box is cleared programmatically; OK reads the box's state, not the clicks on it.
    d.cbGrid->setChecked(false);
    Ok(d);
  });
  EXPECT_EQ(form->Settings.ColorRiver, Rgb(10, 250, 20));
  EXPECT_EQ(form->Settings.Scale, 30);
  EXPECT_FALSE(form->Settings.ShowGrid);
  // `Updating` is back to false, so OK left no update half-finished.
  EXPECT_FALSE(form->View.Updating);
  // The grass button, the minimap (location 3/4 at window 139/165) and the
  // main map: the picture is that of a full redraw with the new settings.
  EXPECT_TRUE(form->Side.Ground[2]->styleSheet().contains("rgb(10, 250, 20)"));
  // Only the RGB bits are compared; the alpha byte of the surface pixel is masked off.
  EXPECT_EQ(SurfacePixel(139, 165) & 0xFFFFFF, qRgb(10, 250, 20) & 0xFFFFFF);
  const QImage after = form->Images().Surface.copy();
  EXPECT_FALSE(after == before);
  // A full redraw must reproduce the picture OK left, so OK already redrew everything the settings
  // affect.
  form->Redraw(TChange::Settings);
  EXPECT_TRUE(after == form->Images().Surface);
}

}  // namespace
}  // namespace vr
