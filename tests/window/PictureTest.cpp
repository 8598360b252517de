#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "TFormFixture.h"
#include "render/PixelOps.h"
#include "render/TMapRenderer.h"
#include "render/TMinimapRenderer.h"
#include "ui/QtText.h"
#include "ui/TFormPicture.h"

namespace vr {
namespace {

using test::ReadAll;
using test::WriteAll;

const QString kTitle = QString::fromUtf8("Сохранить изображение");

// Every location of a small piece of the world differs from its neighbours,
// the route runs through it, and the world's edge at 180 is explored, so
// that a picture that is shifted, scaled wrongly or cut at the wrong place
// differs from the renderers' own.
class PictureTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    form->Timer1.stop();  // the picture is the map as drawn, not a moment of its animation
    for (int x = -6; x <= 6; ++x)
      for (int y = -5; y <= 5; ++y) {
        map().SetUnexplored(x, y, false);
        map().SetTerrain(x, y, (x * 7 + y * 3 + 100) % 4);
        map().SetRoad(x, y, (x + y) % 5 == 0);
        map().SetDome(x, y, x == 2 && y == -3);
        map().SetDanger(x, y, (x * y + 100) % 16);
        map().SetPortal(x, y, x == -4 && y == 4);
      }
    for (int i = -180; i <= 180; i += 7) {
      map().SetUnexplored(180, i, false);
      map().SetUnexplored(i, 180, false);
      map().SetTerrain(i, 180, 3);
    }
    for (int x = -3; x <= 3; ++x) map().Route(x, 1) = 1;
    form->Redraw(TChange::Route);
  }

  // Runs the command with the dialog answered by `choose`, which presses OK
  // or Cancel itself, and the save dialog answered with `name`.
  void SavePicture(const std::function<void(TFormPicture&)>& choose, const std::string& name) {
    dialogs.onModal = [&](QDialog& window) {
      auto* dialog = qobject_cast<TFormPicture*>(&window);
      ASSERT_NE(dialog, nullptr);
      choose(*dialog);
    };
    dialogs.saveAnswers = {PathToQString(name)};
    form->image1->trigger();
    dialogs.onModal = nullptr;
  }
  static void Ok(TFormPicture& d) { d.Buttons->button(QDialogButtonBox::Ok)->click(); }
  static std::function<void(TFormPicture&)> Map() {
    return [](TFormPicture& d) {
      d.rbMap->click();
      Ok(d);
    };
  }
  static std::function<void(TFormPicture&)> World(int factor) {
    return [factor](TFormPicture& d) {
      d.rbWorld->click();
      d.spFactor->setValue(factor);
      Ok(d);
    };
  }
  static QImage Read(const std::string& path) {
    QImage image(PathToQString(path), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
  }
  // The main map as the renderer draws it on the window as it is now, with
  // the animation's step at `tick`.
  QImage RenderedWindow(int tick) const {
    const TGeometry g(form->width(), form->height(), form->Settings.Scale, form->View);
    QImage part(g.W, g.H, QImage::Format_RGB32), window(form->size(), QImage::Format_RGB32);
    const TWindowColors colors{form->palette().color(QPalette::Button).rgb(),
                               form->palette().color(QPalette::WindowText).rgb()};
    const TMapRenderer renderer(form->Map(), form->Settings, form->Images().Tiles,
                                form->Images().Sprites);
    renderer.DrawMap(g, form->View, colors, part.rect(),
                     {TTarget{part, {}}, TTarget{window, TForm1::kMapOrigin}});
    // The window's white edge along the top of the map and down its left side.
    for (int x = kMapEdgeX; x < window.width(); ++x) window.setPixel(x, 0, qRgb(255, 255, 255));
    for (int y = 0; y < window.height(); ++y) window.setPixel(kMapEdgeX, y, qRgb(255, 255, 255));
    TViewState view = form->View;
    view.AnimTick = tick;
    renderer.AnimationTick(g, view, part, TTarget{window, TForm1::kMapOrigin});
    return window;
  }
  QImage RenderedMinimap() const {
    QImage mini;
    TMinimapRenderer(form->Map(), form->Settings, form->Images().Rulers).BuildMinimap(mini);
    return mini;
  }
};

TEST_F(PictureTest, TheCommandIsTheMenusLastItemAndCtrlE) {
  const QList<QAction*> items = form->PopupMenu1->actions();
  EXPECT_EQ(items.indexOf(form->image1), items.indexOf(form->fill1) + 1)
      << "after the menu's other commands, before undo and redo";
  EXPECT_EQ(form->image1->text(), QString::fromUtf8("Сохранить изображение..."));
  EXPECT_EQ(form->image1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  // The key reaches the command while the map has the keys, although the
  // line edit that catches them for the map has Ctrl+E of its own.
  Click(At(1, 1));
  ASSERT_EQ(QApplication::focusWidget(), form->Edit1);
  Press(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(dialogs.windows, QStringList{kTitle});
  // The dialog cancelled: no file is asked for, none written.
  EXPECT_TRUE(dialogs.savePresets.isEmpty());
  EXPECT_EQ(work.dir.EntryCount(), 0);
}

// The map as the window shows it: labels, the white edge, and what only the
// animation draws, teleportals, buildings and the marker pin, in a step that
// draws them all (an even tick); not what the status bar covers.
TEST_F(PictureTest, TheMainMapAsShownAtEveryScale) {
  map().SetBuildings(-2, 2, true);
  form->View.MarkerX = 3;
  form->View.MarkerY = -2;
  for (const int scale : {15, 20, 40}) {
    for (const int tick : {6, 7}) {
      SCOPED_TRACE(std::to_string(scale) + " at tick " + std::to_string(tick));
      form->Settings.Scale = scale;
      form->View.AnimTick = tick;
      form->Redraw(TChange::Settings);
      const std::string path = work / ("map" + std::to_string(scale) + ".png");
      SavePicture(Map(), path);
      ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
      const QImage picture = Read(path);
      const QRect seen(kPanelWidth, 0, 1000 - kPanelWidth, 700 - TStatusBar::kHeight);
      ASSERT_EQ(picture.size(), seen.size());
      EXPECT_TRUE(picture == RenderedWindow(6).copy(seen)) << "pixel for pixel the renderer's";
      // Not the map without its animation: the portal, the buildings and the
      // pin are there.
      const QImage still = RenderedWindow(1).copy(seen);  // an odd tick draws only the pin
      const TGeometry g(1000, 700, scale, form->View);
      for (const auto& [x, y] : {std::pair{-4, 4}, {-2, 2}}) {
        const QRect cell(g.ColumnLeft(x), g.RowTop(y), scale, scale);
        EXPECT_FALSE(picture.copy(cell) == form->Images().imgPart.copy(cell)) << x << "/" << y;
        EXPECT_FALSE(picture.copy(cell) == still.copy(cell)) << x << "/" << y;
      }
      const QRect pin(g.ColumnLeft(3), g.RowTop(-2) - scale / 2, scale, scale);
      EXPECT_FALSE(picture.copy(pin) == form->Images().imgPart.copy(pin)) << "the marker pin";
    }
  }
  EXPECT_EQ(form->View.AnimTick, 7) << "the window's animation goes on where it was";
  EXPECT_EQ(dialogs.filters.last(), QString::fromUtf8("Изображения PNG (*.png)"));
  EXPECT_EQ(dialogs.savePresets.last(), PathToQString(work / "map.png"))
      << "beside the map file, named after it";
}

TEST_F(PictureTest, TheWholeWorldInTheMinimapsColoursAtEveryFactor) {
  const QImage mini = RenderedMinimap();
  for (const int factor : {1, 3, 8}) {
    SCOPED_TRACE(factor);
    const std::string path = work / ("world" + std::to_string(factor) + ".png");
    SavePicture(World(factor), path);
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    const QImage picture = Read(path);
    ASSERT_EQ(picture.size(), QSize(361 * factor, 361 * factor));
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      const auto* miniRow = reinterpret_cast<const QRgb*>(mini.constScanLine(y / factor));
      for (int x = 0; x < picture.width(); ++x) differing += row[x] != miniRow[x / factor];
    }
    EXPECT_EQ(differing, 0) << "each location a block of its minimap pixel";
    // Location X/Y at ((X + 180) f, (Y + 180) f); -180 and 180 are one.
    const auto at = [&](int x, int y) {
      return picture.pixel((x + 180) * factor, (y + 180) * factor);
    };
    EXPECT_EQ(at(1, 1), TMinimapRenderer::kRouteColor | 0xFF000000u);
    EXPECT_EQ(at(2, -3), ToQRgb(form->Settings.ColorSafety) | 0xFF000000u);
    EXPECT_EQ(at(2, -180), at(2, 180));
    EXPECT_EQ(at(2, 180), ToQRgb(form->Settings.ColorDesert) | 0xFF000000u);
  }
  EXPECT_EQ(dialogs.savePresets.last(), PathToQString(work / "map-world.png"));
}

TEST_F(PictureTest, TheNameEndsInPng) {
  struct Case {
    const char* typed;
    const char* written;
  };
  const Case cases[] = {{"shot", "shot.png"},
                        {"shot.PNG", "shot.PNG"},
                        {"shot.png", "shot.png"},
                        {"shot.png.bak", "shot.png.bak.png"},
                        {"map.rqm", "map.rqm.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SavePicture(World(1), work / c.typed);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(Read(work / c.written).width(), 361);
    EXPECT_EQ(form->Status.MessagePanel->text(),
              QString::fromUtf8("Изображение сохранено: ") + PathToQString(work / c.written));
    std::filesystem::remove(work / c.written);
    EXPECT_EQ(work.dir.EntryCount(), 0) << "that file and no other";
  }
}

TEST_F(PictureTest, AnExistingFileIsReplacedOnlyWhenTheUserSays) {
  const std::string path = work / "shot.png";
  WriteAll(path, "a picture of mine");
  dialogs.answers = {false};
  SavePicture(World(1), path);
  EXPECT_EQ(dialogs.questions,
            QStringList{PathToQString("Файл " + path + " уже существует. Заменить его?")});
  EXPECT_EQ(ReadAll(path), "a picture of mine");
  dialogs.answers = {true};
  SavePicture(World(1), path);
  EXPECT_EQ(Read(path).width(), 361);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The picture is written as a map file is: a failure at any step is said,
// and the file there before stays as it was, with nothing left beside it.
TEST_F(PictureTest, AFailureIsSaidAndChangesNothing) {
  const std::string path = work / "shot.png";
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string message;
  };
  const Case cases[] = {
      {"a write", [&] { files.failWriteAt = 2; }, "No space left on device"},
      {"the flush", [&] { files.failFlush = true; }, "flush failed"},
      {"the rename", [&] { files.failRename = true; }, "rename failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path, "a picture of mine");
    files = test::TFaultyFileSystem();
    c.fail();
    dialogs.messages.clear();
    dialogs.answers = {true};
    SavePicture(Map(), path);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(PathToQString(c.message)))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(form->Status.MessagePanel->text().isEmpty()) << "nothing said to be saved";
    EXPECT_EQ(ReadAll(path), "a picture of mine");
    EXPECT_EQ(work.dir.EntryCount(), 1) << "no temporary file left";
  }
  files = test::TFaultyFileSystem();
  const std::string folder = work / "no such folder/shot.png";
  dialogs.messages.clear();
  SavePicture(Map(), folder);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains(PathToQString(folder)));
}

TEST_F(PictureTest, TheDialogShowsTheSizeOfTheChoice) {
  TFormPicture d(QSize(729, 676), form.get());
  EXPECT_EQ(d.windowTitle(), kTitle);
  EXPECT_TRUE(d.rbMap->isChecked());
  EXPECT_FALSE(d.spFactor->isEnabled());
  EXPECT_EQ(d.lSize->text(), QString::fromUtf8("Размер: 729 x 676"));
  d.rbWorld->click();
  EXPECT_TRUE(d.spFactor->isEnabled());
  EXPECT_EQ(d.spFactor->minimum(), 1);
  EXPECT_EQ(d.spFactor->maximum(), 8);
  d.spFactor->setValue(3);
  EXPECT_EQ(d.lSize->text(), QString::fromUtf8("Размер: 1083 x 1083"));
  d.spFactor->setValue(9);
  EXPECT_EQ(d.Factor(), 8);
}

TEST_F(PictureTest, AWindowWithoutAMapOffersOnlyTheWorld) {
  form->resize(kPanelWidth, 700);
  ASSERT_FALSE(
      TGeometry(form->width(), form->height(), form->Settings.Scale, form->View).HasMapArea());
  bool offered = true;
  SavePicture(
      [&](TFormPicture& d) {
        offered = d.rbMap->isEnabled();
        EXPECT_TRUE(d.rbWorld->isChecked());
        Ok(d);
      },
      work / "shot.png");
  EXPECT_FALSE(offered);
  EXPECT_EQ(Read(work / "shot.png").size(), QSize(361 * 2, 361 * 2)) << "at the factor offered";
}

}  // namespace
}  // namespace vr
