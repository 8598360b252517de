/*
 * Drives the toolbar's save, load and merge buttons and the fill command on a real form, and
 * checks the map, its file name, the modified flag and the picture afterwards. Every dialog is
 * scripted in advance: `dialogs.saveAnswers`, `openAnswers` and `choices` feed the answers, and
 * `dialogs.messages`, `questions`, `filters` and `savePresets` record what the form showed.
 * `files.FailRead` makes a chosen read of the test file system fail. It must be reset to 0 right
 * after the command so the failure cannot reach the next case. Map files are made by the program's
 * own writer, so reading them back tests only the commands.
 */
#include <QTest>
#include <filesystem>
#include <functional>

#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "TFormFixture.h"
#include "render/PixelOps.h"
#include "tests/TestLines.h"
#include "ui/QtText.h"

namespace vr {
namespace {

using test::ReadAll;
using test::WriteAll;

// The only filter that the file dialogs of save, load and merge are expected to receive. Tests
// compare `dialogs.filters` to a one-element list of it.
const QString kFilter = QString::fromUtf8("Карты (*.rq*);;All files (*)");
// Shown before the merge's file dialog opens. Merge and fill therefore expect it as their first
// message, even when the dialog is then cancelled.
const QString kMergeMessage = QString::fromUtf8("На текущую карту будут наложены новые карты из файлов");

class FilesTest : public test::TFormFixture {
 protected:
  void SetUp() override {
    test::TFormFixture::SetUp();
    form->Timer1.stop();  // the animation would change the surface
    form->Settings.ShowMiniGrid = false;  // minimap pixels show the terrain only
    // Redraws with the new settings, so a surface copied later already reflects the hidden grid.
    form->Redraw(TChange::Settings);
  }

  // A map file in the working directory, made by the program itself.
  std::string MapFile(const std::string& name, const std::function<void(TMap&)>& fill) {
    // Builds a separate `TMap` and writes it with `SaveMapFile`, so the form's own map and its
    // file name stay untouched. `EXPECT` rather than `ASSERT` lets the test go on and report its
    // later failures too.
    TMap m;
    fill(m);
    EXPECT_TRUE(SaveMapFile(m, work / name).Saved);
    return work / name;
  }
  static void Cell(TMap& m, int x, int y, int terrain) {
    // Clearing the unexplored flag is what lets later checks read `IsUnexplored` as proof that
    // nothing was written at a location.
    m.SetUnexplored(x, y, false);
    m.SetTerrain(x, y, terrain);
  }
  // An edit as the terrain buttons make it.
  void Edit(int x, int y, int terrain) { form->Document().SetTerrain(x, y, terrain); }
  static QStringList Files(std::initializer_list<std::string> paths) {
    // Keeps the given order, which the merge tests depend on because files overlay in dialog
    // order.
    QStringList list;
    for (const std::string& p : paths) list << PathToQString(p);
    return list;
  }
  // The current map: a grass cell at 1/1, a portal at 2/2 that leads to 5/5,
  // saved as current.rqm.
  void CurrentMap() {
    // `BuildPortalLinks` must follow `SetLines`, so that `PortalLinks` holds exactly one link.
    // Saving through the document makes current.rqm the form's file name and clears the modified
    // flag, which later tests take as their starting state.
    Cell(map(), 1, 1, 2);
    map().SetPortal(2, 2, true);
    map().SetLines(2, 2, {"[5/5]"});
    map().BuildPortalLinks();
    ASSERT_TRUE(form->Document().Save(work / "current.rqm").Saved);
  }

  // The commands run their dialogs synchronously against the scripted answers, so every answer
  // must be set before the click.
  void Save() { QTest::mouseClick(form->ToolBar.BitBtn2, Qt::LeftButton); }
  void Load() { QTest::mouseClick(form->ToolBar.BitBtn3, Qt::LeftButton); }
  void Merge() { QTest::mouseClick(form->ToolBar.BitBtn1, Qt::LeftButton); }

  // The minimap shows location x/y at window (136 + x, 161 + y).
  QRgb Minimap(int x, int y) const { return SurfacePixel(136 + x, 161 + y) & 0xFFFFFF; }
  QRgb TerrainColor(TColor c) const { return ToQRgb(c) & 0xFFFFFF; }
  // The picture is that of a full redraw of the map as it is now.
  bool PictureIsUpToDate() {
    // The copy is needed because `Redraw` paints into this same surface. After the call the
    // surface is freshly redrawn whatever the result.
    const QImage shown = form->Images().Surface.copy();
    form->Redraw(TChange::Settings);
    return shown == form->Images().Surface;
  }
};

TEST_F(FilesTest, SaveUnderTheChosenName) {
  struct Case {
    const char* typed;
    const char* written;
  };
  // Typed name, then the file expected. "world" gains .rqm, and so does "world.RQM", giving
  // world.RQM.rqm. "world.rqm.bak" is written as typed. World inside a directory named maps.rqm
  // still gains .rqm.
  const Case cases[] = {{"world", "world.rqm"},
                        {"world.rqm.bak", "world.rqm.bak"},
                        {"world.RQM", "world.RQM.rqm"},
                        {"world.rqm", "world.rqm"},
                        {"maps.rqm/world", "maps.rqm/world.rqm"}};
  // Needed by the last case only, which saves inside this directory.
  std::filesystem::create_directory(work / "maps.rqm");
  for (const Case& c : cases) {
    // A fresh edit each round gives the save something to write, so `modified()` being false
    // afterwards proves the save cleared it.
    Edit(3, 4, 1);
    const std::string before = form->Settings.FileName;
    dialogs.filters.clear();
    dialogs.savePresets.clear();
    dialogs.saveAnswers = {PathToQString(work / c.typed)};
    Save();
    // The dialog is preset with the file name before this save, which is the file chosen in the
    // previous case.
    EXPECT_EQ(dialogs.savePresets, QStringList{PathToQString(before)}) << c.typed;
    EXPECT_EQ(dialogs.filters, QStringList{kFilter}) << c.typed;
    EXPECT_TRUE(std::filesystem::exists(work / c.written)) << c.typed;
    EXPECT_EQ(form->Settings.FileName, work / c.written) << c.typed;
    EXPECT_FALSE(modified()) << c.typed;
    TMap back;
    OverlayMapFile(back, work / c.written);
    EXPECT_EQ(back.GetTerrain(3, 4), 1u) << c.typed;
    // Removed so that a later case cannot pass on a file left behind by an earlier one.
    std::filesystem::remove(work / c.written);
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.questions.isEmpty()) << "an existing file is not asked about";
}

TEST_F(FilesTest, SaveCancelledOrFailedChangesNothing) {
  Edit(3, 4, 1);
  const std::string before = form->Settings.FileName;
  Save();  // the dialog is cancelled
  // The directory gone does not exist, so creating world.rqm in it fails. The message shows the
  // name after .rqm was added.
  dialogs.saveAnswers = {PathToQString(work / "gone/world")};
  Save();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Cannot create file \"" + (work / "gone/world.rqm") + "\". No such file or directory");
  EXPECT_EQ(form->Settings.FileName, before);
  EXPECT_TRUE(modified());
  EXPECT_EQ(work.dir.EntryCount(), 1) << "nothing but the journal of the edit";
  EXPECT_TRUE(std::filesystem::exists(work / "map.rqm.journal"));
}

TEST_F(FilesTest, SaveTakesTheDescriptionBeingTyped) {
  // Selects location 3/4, so the memo edits that location's lines. The text is typed without
  // leaving the memo, so it is not committed yet.
  Click(At(3, 4));
  form->Description.Memo1->setFocus();
  QTest::keyClicks(form->Description.Memo1, "typed");
  dialogs.saveAnswers = {PathToQString(work / "world")};
  Save();
  TMap back;
  OverlayMapFile(back, work / "world.rqm");
  EXPECT_EQ(back.Lines(3, 4), (Texts{"typed"}));
}

TEST_F(FilesTest, LoadReplacesTheMapWithTheFirstFileChosen) {
  CurrentMap();
  const std::string other = MapFile("other.rqm", [](TMap& m) {
    Cell(m, 3, 4, 3);
    m.SetLines(0, 0, {"centre"});
  });
  const std::string third = MapFile("third.rqm", [](TMap& m) { Cell(m, 5, 5, 1); });
  // Two files are chosen, but only other.rqm is read. Third.rqm's cell 5/5 must stay unexplored.
  dialogs.openAnswers = {Files({other, third})};
  Load();
  EXPECT_EQ(dialogs.filters, QStringList{kFilter});
  EXPECT_TRUE(dialogs.questions.isEmpty()) << "an unmodified map is not asked about";
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(map().GetTerrain(3, 4), 3u);
  EXPECT_TRUE(map().IsUnexplored(1, 1)) << "nothing of the old map stays";
  EXPECT_TRUE(map().IsUnexplored(5, 5)) << "only the first file is read";
  EXPECT_TRUE(map().PortalLinks().empty());
  EXPECT_EQ(form->Settings.FileName, other);
  EXPECT_FALSE(modified());
  // Redrawn: the minimap, the main map and the side panel of the current
  // location 0/0.
  EXPECT_EQ(Minimap(3, 4), TerrainColor(form->Settings.ColorDesert));
  // Location 1/1 held terrain 2 in the old map, drawn in the river colour. That colour must be
  // gone from the minimap.
  EXPECT_NE(Minimap(1, 1), TerrainColor(form->Settings.ColorRiver));
  EXPECT_TRUE(PictureIsUpToDate());
  // The side panel shows location 0/0, whose line "centre" came from the loaded file.
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "centre");
}

TEST_F(FilesTest, LoadCancelledChangesNothing) {
  CurrentMap();
  Edit(7, 7, 3);
  // No open answer is scripted, so the file dialog returns nothing and the load stops before any
  // question about saving.
  Load();
  EXPECT_TRUE(dialogs.questions.isEmpty()) << "nothing is asked before a file is chosen";
  EXPECT_EQ(map().GetTerrain(7, 7), 3u);
  EXPECT_EQ(map().GetTerrain(1, 1), 2u);
  EXPECT_TRUE(modified());
  EXPECT_EQ(form->Settings.FileName, work / "current.rqm");
}

TEST_F(FilesTest, LoadOverUnsavedEditsAsksFirst) {
  struct Case {
    const char* name;
    TAnswer answer;
    bool saveFails;
    bool loaded;
    bool editSaved;
  };
  // Columns: the answer given to the save question, whether saving fails, whether other.rqm then
  // replaces the map, and whether current.rqm ends up holding the edit.
  const Case cases[] = {
      {"yes", TAnswer::Yes, false, true, true},
      {"no", TAnswer::No, false, true, false},
      {"question closed", TAnswer::Cancel, false, false, false},
      {"yes, but the save fails", TAnswer::Yes, true, false, false},
  };
  const std::string other = MapFile("other.rqm", [](TMap& m) { Cell(m, 3, 4, 3); });
  for (const Case& c : cases) {
    // For the failing case the file name points into the missing directory gone, so the save
    // started by "yes" cannot create its file.
    form->Settings.FileName = work / (c.saveFails ? "gone/current.rqm" : "current.rqm");
    // Removed each round so `editSaved` shows only what this case wrote.
    std::filesystem::remove(work / "current.rqm");
    Edit(6, 6, 1);  // the unsaved edit
    dialogs.questions.clear();
    dialogs.messages.clear();
    dialogs.choices = {c.answer};
    dialogs.openAnswers = {Files({other})};
    const std::string current = form->Settings.FileName;
    Load();
    ASSERT_EQ(dialogs.questions.size(), 1) << c.name;
    EXPECT_EQ(dialogs.questions[0].toStdString(), "Сохранить текущую карту " + current) << c.name;
    EXPECT_EQ(dialogs.messages.size(), c.saveFails ? 1 : 0) << c.name;
    EXPECT_EQ(std::filesystem::exists(work / "current.rqm"), c.editSaved) << c.name;
    if (c.editSaved) {
      TMap saved;
      OverlayMapFile(saved, work / "current.rqm");
      EXPECT_EQ(saved.GetTerrain(6, 6), 1u) << c.name;
    }
    // Location 3/4 is explored only in other.rqm, and 6/6 only in the edited map. Together they
    // show which map the form now holds.
    EXPECT_EQ(!map().IsUnexplored(3, 4), c.loaded) << c.name;
    EXPECT_EQ(map().IsUnexplored(6, 6), c.loaded) << c.name;
    EXPECT_EQ(modified(), !c.loaded) << c.name;
    EXPECT_EQ(form->Settings.FileName, c.loaded ? other : current) << c.name;
    if (c.loaded) {
      // Back to a map with the edit, for the next case.
      map().SetUnexplored(3, 4, true);
    }
  }
}

TEST_F(FilesTest, LoadTakesTheDescriptionBeingTypedToTheOldMap) {
  CurrentMap();
  const std::string other = MapFile("other.rqm", [](TMap& m) { m.SetLines(0, 0, {"new"}); });
  form->Description.Memo1->setFocus();
  QTest::keyClicks(form->Description.Memo1, "old");
  // The typed "old" counts as an edit, so the save question comes. Yes writes "old" into
  // current.rqm before other.rqm is read.
  dialogs.choices = {TAnswer::Yes};
  dialogs.openAnswers = {Files({other})};
  Load();
  EXPECT_EQ(dialogs.questions.size(), 1) << "the typed text is an edit";
  TMap saved;
  OverlayMapFile(saved, work / "current.rqm");
  EXPECT_EQ(saved.Lines(0, 0), (Texts{"old"}));
  EXPECT_EQ(map().Lines(0, 0), (Texts{"new"}));
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "new");
  // Leaving the memo now writes what it shows, the new map's line.
  form->Description.Memo1->setFocus();
  form->Edit1->setFocus();
  EXPECT_EQ(map().Lines(0, 0), (Texts{"new"}));
}

TEST_F(FilesTest, FailedLoadKeepsTheMap) {
  CurrentMap();
  Edit(6, 6, 1);
  // Three files the reader cannot take: unknown content, no bytes, and a three-byte header that
  // stops short.
  WriteAll(work / "junk.rqm", "XYZ\x01 no map");
  WriteAll(work / "empty.rqm", "");
  WriteAll(work / "short.rqm", "RQM");
  const std::string other = MapFile("other.rqm", [](TMap& m) {
    // 201 explored cells on row 3 make the file long enough to need several reads. This lets a
    // failure at read 1 and a failure at read 20 both be tried.
    for (int x = -100; x <= 100; ++x) Cell(m, x, 3, 3);
    m.SetLines(3, 3, {"far"});
  });
  struct Case {
    std::string file;
    std::string message;
    int failReadAt = 0;  // of the test file system; 0: every read succeeds
    size_t readPiece = 0;
  };
  auto eof = [](const std::string& file) { return "Read beyond end of file \"" + file + "\""; };
  const Case cases[] = {
      {work / "missing.rqm",
       "Cannot open file \"" + (work / "missing.rqm") + "\". No such file or directory"},
      {work / "junk.rqm", "Файл " + (work / "junk.rqm") + " непонятного формата"},
      {work / "empty.rqm", eof(work / "empty.rqm")},
      {work / "short.rqm", eof(work / "short.rqm")},
      {"/proc/self/mem", "Read error on file \"/proc/self/mem\". Input/output error"},
      {other, "Input/output error", 1},
      {other, "Input/output error", 20, 16},
  };
  // Snapshot of the picture and links before any attempt. Each failed load must leave both exactly
  // as they were.
  const QImage picture = form->Images().Surface.copy();
  const std::vector<TPortalLink> links = map().PortalLinks();
  ASSERT_EQ(links.size(), 1u);
  for (const Case& c : cases) {
    dialogs.messages.clear();
    // Answers No to any save question, so the load goes ahead to read the file without saving the
    // edit.
    dialogs.choices = {TAnswer::No};
    dialogs.openAnswers = {Files({c.file})};
    // 0 turns the injected failure off. Other.rqm is tried twice: first its first read fails, then
    // read 20, in pieces of 16.
    files.FailRead(c.failReadAt, c.readPiece);
    Load();
    files.FailRead(0);
    ASSERT_EQ(dialogs.messages.size(), 1) << c.file;
    EXPECT_EQ(dialogs.messages[0].toStdString(), c.message);
    EXPECT_EQ(map().GetTerrain(1, 1), 2u) << c.file;
    EXPECT_EQ(map().GetTerrain(6, 6), 1u) << c.file;
    EXPECT_EQ(map().Lines(2, 2), (Texts{"[5/5]"})) << c.file;
    EXPECT_EQ(map().PortalLinks(), links) << c.file;
    EXPECT_TRUE(modified()) << c.file;
    EXPECT_EQ(form->Settings.FileName, work / "current.rqm") << c.file;
    EXPECT_TRUE(form->Images().Surface == picture) << c.file;
    // No cell of other.rqm got in, even from reads that succeeded before the failure.
    EXPECT_TRUE(map().IsUnexplored(3, 3)) << c.file;
  }
  // A map that the program kept is still the one closing saves.
  dialogs.choices = {TAnswer::Yes};
  // Yes on closing must save the kept map, edit 6/6 included, into current.rqm.
  ASSERT_TRUE(form->FormClose());
  TMap back;
  OverlayMapFile(back, work / "current.rqm");
  EXPECT_EQ(back.GetTerrain(6, 6), 1u);
}

// config.cfg could not keep such a name: the commands refuse it before
// anything changes.
TEST_F(FilesTest, PathsWithLineBreaksAreRefused) {
  CurrentMap();
  Edit(6, 6, 1);
  const std::string broken = work / "two\nlines.rqm";
  const std::string good = MapFile("good.rqm", [](TMap& m) { Cell(m, 3, 4, 3); });
  // The broken path holds the same bytes as good.rqm, so only the line break in its name can cause
  // the refusal.
  WriteAll(broken, ReadAll(good));
  auto Refusal = [](const std::string& path) {
    return PathToQString("Путь к файлу карты не может содержать перевод строки: " + path);
  };
  struct Case {
    const char* name;
    std::function<void()> command;
    QStringList messages;
  };
  const Case cases[] = {
      {"load",
       [&] {
         dialogs.openAnswers = {Files({broken})};
         Load();
       },
       {Refusal(broken)}},
      {"merge",
       [&] {
         // Good.rqm comes first, yet the map stays unchanged. So the whole list is checked before
         // any file is merged.
         dialogs.openAnswers = {Files({good, broken})};
         Merge();
       },
       {kMergeMessage, Refusal(broken)}},
      {"save",
       [&] {
         // The refusal names the path after .rqm is added, and no such file is created.
         dialogs.saveAnswers = {PathToQString(work / "new\nmap")};
         Save();
       },
       {Refusal(work / "new\nmap.rqm")}},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    dialogs.questions.clear();
    c.command();
    EXPECT_EQ(dialogs.messages, c.messages) << c.name;
    EXPECT_TRUE(dialogs.questions.isEmpty()) << c.name;
    EXPECT_EQ(form->Settings.FileName, work / "current.rqm") << c.name;
    EXPECT_TRUE(map().IsUnexplored(3, 4)) << c.name;
    EXPECT_EQ(map().GetTerrain(6, 6), 1u) << c.name;
    EXPECT_TRUE(modified()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(work / "new\nmap.rqm"));
}

// The route and its time in the status bar belong to the map they were
// found on.
TEST_F(FilesTest, RouteStaysUnlessTheMapIsReplaced) {
  CurrentMap();
  // -1 marks location 1/1 as part of a found route, and the status bar shows its time, 7 minutes.
  map().Route(1, 1) = -1;
  form->ShowRouteTime(7);
  const QLabel* routeTime = form->Status.RoutePanel;
  ASSERT_TRUE(routeTime->isVisibleTo(form.get()));
  // Fails the first read, so this load stops without replacing the map.
  files.FailRead(1);
  dialogs.openAnswers = {Files({work / "current.rqm"})};
  Load();
  files.FailRead(0);
  EXPECT_EQ(map().Route(1, 1), -1) << "a load that failed";
  EXPECT_TRUE(routeTime->isVisibleTo(form.get()));
  EXPECT_EQ(routeTime->text(), QString::fromUtf8("Путь: 7 мин"));
  dialogs.openAnswers = {Files({work / "current.rqm"})};
  Load();
  // A load that succeeds resets the route mark to 0 and hides the route time.
  EXPECT_EQ(map().Route(1, 1), 0) << "the map was replaced";
  EXPECT_FALSE(routeTime->isVisibleTo(form.get()));
}

TEST_F(FilesTest, LoadOfAFileThatEndsEarlyKeepsWhatItHolds) {
  CurrentMap();
  const std::string whole = ReadAll(MapFile("other.rqm", [](TMap& m) {
    Cell(m, 3, 4, 3);
    m.SetLines(3, 4, {"first", "second"});
  }));
  // Cuts the file two bytes into "second". The first line reads whole, and the second runs past
  // the end. Terrain 3 and "first" stay, and the file name still becomes cut.rqm.
  WriteAll(work / "cut.rqm", whole.substr(0, whole.find("second") + 2));
  dialogs.openAnswers = {Files({work / "cut.rqm"})};
  Load();
  EXPECT_EQ(dialogs.messages,
            QStringList{PathToQString("Read beyond end of file \"" + (work / "cut.rqm") + "\"")});
  EXPECT_EQ(map().GetTerrain(3, 4), 3u);
  EXPECT_EQ(map().Lines(3, 4), (Texts{"first"}));
  EXPECT_TRUE(map().IsUnexplored(1, 1));
  EXPECT_EQ(form->Settings.FileName, work / "cut.rqm");
  EXPECT_TRUE(PictureIsUpToDate());
}

TEST_F(FilesTest, LoadOfAGameTextFileImportsIt) {
  CurrentMap();
  // A game text file: "#BEGIN x y" opens location 3/4, "Terrain" sets its terrain, and "c" adds a
  // line. The lines end in CR LF.
  WriteAll(work / "game.txt", "#BEGIN 3 4\r\nTerrain 3\r\nc hello\r\n");
  dialogs.openAnswers = {Files({work / "game.txt"})};
  Load();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(map().GetTerrain(3, 4), 3u);
  EXPECT_EQ(map().Lines(3, 4), (Texts{"hello"}));
  EXPECT_TRUE(map().IsUnexplored(1, 1)) << "in place of the old map";
  EXPECT_TRUE(map().PortalLinks().empty());
  EXPECT_TRUE(modified()) << "an import is an edit";
  EXPECT_EQ(form->Settings.FileName, work / "current.rqm") << "an import names no map file";
  EXPECT_EQ(Minimap(3, 4), TerrainColor(form->Settings.ColorDesert));
}

TEST_F(FilesTest, MergeCancelledAfterItsMessageChangesNothing) {
  CurrentMap();
  Edit(6, 6, 1);
  // Nothing is scripted for the file dialog, so the merge stops after its message.
  Merge();
  EXPECT_EQ(dialogs.messages, QStringList{kMergeMessage});
  EXPECT_EQ(dialogs.filters, QStringList{kFilter});
  EXPECT_EQ(map().GetTerrain(6, 6), 1u);
  EXPECT_TRUE(modified());
  EXPECT_EQ(form->Settings.FileName, work / "current.rqm");
}

TEST_F(FilesTest, MergedFilesOverlayInTheDialogsOrder) {
  const std::string a = MapFile("a.rqm", [](TMap& m) {
    Cell(m, 3, 4, 2);
    Cell(m, 5, 5, 2);
    m.SetLines(3, 4, {"alpha", "shared"});
  });
  const std::string b = MapFile("b.rqm", [](TMap& m) {
    Cell(m, 3, 4, 3);
    m.SetLines(3, 4, {"shared", "beta"});
  });
  struct Case {
    const char* name;
    QStringList files;
    unsigned terrain;
    Texts lines;
  };
  // The last file's terrain wins at 3/4. Lines are appended after "kept" in file order, and
  // "shared" appears only once. With a then b that gives kept, alpha, shared, beta; with b then a,
  // kept, shared, beta, alpha.
  const Case cases[] = {
      {"a then b", Files({a, b}), 3u, {"kept", "alpha", "shared", "beta"}},
      {"b then a", Files({b, a}), 2u, {"kept", "shared", "beta", "alpha"}},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty map holding one edit at 1/1 and a line "kept" at 3/4.
    map().Clear();
    Edit(1, 1, 1);
    map().SetLines(3, 4, {"kept"});
    dialogs.openAnswers = {c.files};
    Merge();
    EXPECT_EQ(map().GetTerrain(3, 4), c.terrain) << c.name;
    EXPECT_EQ(map().GetTerrain(5, 5), 2u) << c.name;
    EXPECT_EQ(map().GetTerrain(1, 1), 1u) << c.name << ": a cell no file stores stays";
    EXPECT_EQ(map().Lines(3, 4), c.lines) << c.name;
    // The fixture's default file name. A merge never takes a merged file's name.
    EXPECT_EQ(form->Settings.FileName, work / "map.rqm") << c.name << ": the map's own file";
    EXPECT_TRUE(modified()) << c.name << ": the merged map is saved nowhere yet";
    EXPECT_EQ(Minimap(3, 4), TerrainColor(c.terrain == 3 ? form->Settings.ColorDesert
                                                         : form->Settings.ColorRiver))
        << c.name;
    EXPECT_TRUE(PictureIsUpToDate()) << c.name;
  }
}

TEST_F(FilesTest, MergingTheMapIntoItselfChangesNothing) {
  CurrentMap();
  map().SetLines(3, 4, {"one", "two"});
  // A cell at the far corner -180/180 widens the stored range, which the byte comparison must also
  // survive.
  Cell(map(), -180, 180, 3);
  ASSERT_TRUE(form->Document().Save(work / "current.rqm").Saved);
  const std::string before = ReadAll(work / "current.rqm");
  dialogs.openAnswers = {Files({work / "current.rqm"})};
  Merge();
  EXPECT_FALSE(modified());
  ASSERT_TRUE(SaveMapFile(map(), work / "after.rqm").Saved);
  // Saving after the self-merge gives the same bytes as before, so nothing was duplicated or
  // moved.
  EXPECT_EQ(ReadAll(work / "after.rqm"), before);
  EXPECT_EQ(map().PortalLinks().size(), 1u);
}

TEST_F(FilesTest, MergeThatStopsShowsWhatItMerged) {
  const std::string a = MapFile("a.rqm", [](TMap& m) { Cell(m, 3, 4, 3); });
  const std::string b = MapFile("b.rqm", [](TMap& m) { Cell(m, 5, 5, 3); });
  WriteAll(work / "junk.rqm", "XYZ\x01");
  // Order: junk.rqm is passed over, a.rqm merges, missing.rqm stops the merge, and b.rqm is never
  // reached.
  dialogs.openAnswers = {Files({work / "junk.rqm", a, work / "missing.rqm", b})};
  Merge();
  // The merge message, then one message each for junk.rqm and missing.rqm.
  ASSERT_EQ(dialogs.messages.size(), 3);
  EXPECT_EQ(dialogs.messages[1].toStdString(), "Файл " + (work / "junk.rqm") + " непонятного формата")
      << "a file of no known format is passed over";
  EXPECT_EQ(dialogs.messages[2].toStdString(),
            "Cannot open file \"" + (work / "missing.rqm") + "\". No such file or directory");
  EXPECT_EQ(map().GetTerrain(3, 4), 3u);
  EXPECT_TRUE(map().IsUnexplored(5, 5)) << "the files after it are not read";
  EXPECT_EQ(form->Settings.FileName, work / "map.rqm");
  EXPECT_EQ(Minimap(3, 4), TerrainColor(form->Settings.ColorDesert));
  EXPECT_TRUE(PictureIsUpToDate());
}

// A file that fails to read stops the merge like one that cannot be opened:
// what was merged before it, and what was read of it, stays and is shown.
TEST_F(FilesTest, MergeStopsAtAFileThatFailsToRead) {
  CurrentMap();
  const std::string a = MapFile("a.rqm", [](TMap& m) { Cell(m, 3, 4, 3); });
  const std::string failing = MapFile("failing.rqm", [](TMap& m) {
    for (int x = -100; x <= 100; ++x) Cell(m, x, 8, 1);
  });
  const std::string b = MapFile("b.rqm", [](TMap& m) { Cell(m, 5, 5, 3); });
  struct Case {
    const char* name;
    std::string file;
    int failReadAt;  // counted over the whole merge: a.rqm takes one read
    size_t readPiece;
    bool partial;  // the first cells of the failing file were read
  };
  // Read 2 is the failing file's first read, since a.rqm takes read 1. Read 12, in pieces of 32,
  // comes after some of its row 8 cells. /proc/self/mem needs no injection, so 0 leaves the file
  // system alone.
  const Case cases[] = {{"its first read fails", failing, 2, 0, false},
                        {"a read part-way fails", failing, 12, 32, true},
                        {"a file that fails every read", "/proc/self/mem", 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the map each case keeps cells merged by an earlier case from passing a later
    // check.
    map().Clear();
    CurrentMap();
    dialogs.messages.clear();
    dialogs.openAnswers = {Files({a, c.file, b})};
    files.FailRead(c.failReadAt, c.readPiece);
    Merge();
    files.FailRead(0);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].endsWith("Input/output error")) << dialogs.messages[1].toStdString();
    EXPECT_EQ(map().GetTerrain(3, 4), 3u) << "merged before it";
    EXPECT_TRUE(map().IsUnexplored(5, 5)) << "the files after it are not read";
    EXPECT_TRUE(map().IsUnexplored(100, 8)) << "nothing beyond the failed read";
    // Location -100/8 is the failing file's first cell, so it is present only when the failure
    // came part-way.
    EXPECT_EQ(map().GetTerrain(-100, 8), c.partial ? 1u : 0u);
    EXPECT_TRUE(modified()) << "it holds what its own file does not";
    EXPECT_EQ(map().GetTerrain(1, 1), 2u);
    EXPECT_EQ(form->Settings.FileName, work / "current.rqm");
    EXPECT_EQ(Minimap(3, 4), TerrainColor(form->Settings.ColorDesert));
    EXPECT_TRUE(PictureIsUpToDate());
  }
}

// Swapping maps with a friend: the merge changes my map, not which file is
// mine, and closing offers to save it into my file.
TEST_F(FilesTest, MergeThenCloseSavesIntoTheCurrentMapsFile) {
  CurrentMap();
  const std::string friendMap = MapFile("friend.rqm", [](TMap& m) {
    Cell(m, 3, 4, 3);
    m.SetLines(3, 4, {"their note"});
  });
  // The friend's bytes before the merge, to prove later that closing did not write into their
  // file.
  const std::string theirs = ReadAll(friendMap);
  dialogs.openAnswers = {Files({friendMap})};
  Merge();
  EXPECT_EQ(form->Settings.FileName, work / "current.rqm");
  EXPECT_TRUE(modified());
  EXPECT_EQ(form->Status.MessagePanel->text(),
            QString::fromUtf8("Объединено файлов: 1, локаций изменено: 1, строк добавлено: 1"));
  EXPECT_TRUE(form->Status.MessagePanel->isVisibleTo(form.get()));

  const QString question = PathToQString("Сохранить текущую карту " + (work / "current.rqm"));
  dialogs.questions.clear();
  // Cancel on closing keeps the window open and writes no config.cfg.
  dialogs.choices = {TAnswer::Cancel};
  EXPECT_FALSE(form->FormClose());
  EXPECT_EQ(dialogs.questions, QStringList{question});
  EXPECT_FALSE(std::filesystem::exists(work / "config.cfg"));

  dialogs.choices = {TAnswer::Yes};
  EXPECT_TRUE(form->FormClose());
  EXPECT_EQ(ReadAll(friendMap), theirs) << "the friend's file is untouched";
  TMap back;
  OverlayMapFile(back, work / "current.rqm");
  EXPECT_EQ(back.GetTerrain(3, 4), 3u);
  EXPECT_EQ(back.GetTerrain(1, 1), 2u);
  // Config.cfg records the user's own file name, followed by CR LF.
  EXPECT_NE(ReadAll(work / "config.cfg").find("FileName=" + (work / "current.rqm") + "\r\n"),
            std::string::npos);
}

// "Дополнить карту...": a friend's map fills only what mine has unexplored.
TEST_F(FilesTest, FillTakesOnlyWhatTheMapHasUnexplored) {
  CurrentMap();
  const std::string friendMap = MapFile("friend.rqm", [](TMap& m) {
    Cell(m, 1, 1, 3);  // mine says grass
    Cell(m, 3, 4, 1);
    m.SetLines(1, 1, {"their note"});
  });
  const QList<QAction*> items = form->PopupMenu1->actions();
  // The fill item sits right after `N00[4]` in the popup menu.
  ASSERT_EQ(items.indexOf(form->fill1), items.indexOf(form->N00[4]) + 1) << "after the jumps";
  EXPECT_EQ(form->fill1->text(), QString::fromUtf8("Дополнить карту..."));
  struct Case {
    const char* name;
    std::function<void()> command;
  };
  const Case cases[] = {
      {"the menu item", [&] { form->fill1->trigger(); }},
      {"Ctrl+Shift+M", [&] { QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map().Clear();
    CurrentMap();
    dialogs.messages.clear();
    dialogs.openAnswers = {Files({friendMap})};
    c.command();
    EXPECT_EQ(dialogs.messages, QStringList{kMergeMessage});
    // Location 1/1 keeps my terrain 2, yet it still gains their line. Only the empty location 3/4
    // takes their terrain, 1, drawn in the rock colour.
    EXPECT_EQ(map().GetTerrain(1, 1), 2u) << "what I know stays";
    EXPECT_EQ(map().GetTerrain(3, 4), 1u) << "filled";
    EXPECT_EQ(map().Lines(1, 1), (Texts{"their note"}));
    EXPECT_EQ(map().PortalLinks().size(), 1u);
    EXPECT_EQ(form->Settings.FileName, work / "current.rqm");
    EXPECT_TRUE(modified());
    EXPECT_EQ(form->Status.MessagePanel->text(),
              QString::fromUtf8("Дополнено из файлов: 1, локаций заполнено: 1, строк добавлено: 1"));
    EXPECT_EQ(Minimap(3, 4), TerrainColor(form->Settings.ColorRock));
    EXPECT_TRUE(PictureIsUpToDate());
  }
}

TEST_F(FilesTest, GameTextFileIsMergedAtItsPlace) {
  const std::string a = MapFile("a.rqm", [](TMap& m) {
    Cell(m, 3, 4, 2);
    // A.rqm marks 3/4 as a portal, and the game file gives it the line "[9/9]". So exactly one
    // link exists whichever file comes first.
    m.SetPortal(3, 4, true);
  });
  WriteAll(work / "game.txt", "#BEGIN 3 4\r\nTerrain 3\r\nc [9/9]\r\n#BEGIN 8 8\r\nTerrain 1\r\n");
  struct Case {
    const char* name;
    QStringList files;
    unsigned terrain;
  };
  const Case cases[] = {{"game file last", Files({a, work / "game.txt"}), 3u},
                        {"game file first", Files({work / "game.txt", a}), 2u}};
  for (const Case& c : cases) {
    map().Clear();
    // Clears the modified flag, so `modified()` afterwards can only come from the merge.
    MarkSaved();
    dialogs.openAnswers = {c.files};
    Merge();
    EXPECT_EQ(map().GetTerrain(3, 4), c.terrain) << c.name;
    EXPECT_EQ(map().GetTerrain(8, 8), 1u) << c.name;
    EXPECT_EQ(map().PortalLinks().size(), 1u) << c.name << ": links rebuilt after each file";
    EXPECT_TRUE(modified()) << c.name << ": the import is still unsaved";
    EXPECT_EQ(form->Settings.FileName, work / "map.rqm") << c.name;
  }
}

}  // namespace
}  // namespace vr
