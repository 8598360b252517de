/*
 * Tests TMapDocument, which keeps a TMap together with an undo history and sends one Changed
 * notice per edit. Each test starts from a map saved with SaveMapFile and loaded through the
 * document, then edits it through the document's setters. It then compares the bytes a new save
 * writes, the portal links, the history's step count and top text, Modified() and the collected
 * notices. Comparing saved bytes treats two maps as equal exactly when they write the same file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/formats/MapFileWriter.h"
#include "tests/core/TestFiles.h"
#include "document/TMapDocument.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

using test::ReadAll;
using test::TTempDir;
using test::WriteAll;

void Cell(TMap& m, int x, int y, int terrain) {
  m.SetUnexplored(x, y, false);
  m.SetTerrain(x, y, terrain);
}

// The bytes a save of the map writes.
std::string FileOf(const TMap& map, const TTempDir& dir) {
  // The helper uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
  // returning void; each call overwrites the same bytes.rqm in the temp directory.
  EXPECT_TRUE(SaveMapFile(map, dir / "bytes.rqm").Saved);
  return ReadAll(dir / "bytes.rqm");
}

// A document holding the player's map, as loaded from its file: grass at
// 1/1 with a line, a portal at 2/2 whose line links to 5/5, 3/4 unexplored
// with danger 0, lines at 180/7 (a list of its own beside -180/7).
class TMapDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMap m;
    Cell(m, 1, 1, 2);
    m.SetLines(1, 1, {"mine"});
    Cell(m, 2, 2, 1);
    m.SetPortal(2, 2, true);
    m.SetLines(2, 2, {"[5/5]"});
    m.SetLines(180, 7, {"far"});
    m.SetRadiation(1, 1, 10);
    ASSERT_TRUE(SaveMapFile(m, dir / "map.rqm").Saved);
    // Loading the saved file, rather than keeping m, makes the document's starting state a map
    // read from a file, so Modified() is false there and undoing back to it can be compared byte
    // for byte.
    ASSERT_TRUE(doc.LoadWholeMap(dir / "map.rqm").Recognised);
    // The slot is connected only after the load, so notices sent by the load itself are never
    // collected.
    QObject::connect(&doc, &TMapDocument::Changed,
                     [this](const TChangeNotice& n) { notices.push_back(n); });
  }
  std::string Bytes() const { return FileOf(doc.Map(), dir); }
  // Writes friend.rqm on every call and returns its path; it serves as a merge source and as a
  // whole map to load.
  std::string FriendMap() {
    TMap m;
    Cell(m, 3, 4, 3);
    m.SetLines(1, 1, {"theirs"});
    m.SetLines(3, 4, {"shop", "bank"});
    m.SetPortal(3, 4, true);
    m.SetLines(3, 4, {"[9/9]"});
    EXPECT_TRUE(SaveMapFile(m, dir / "friend.rqm").Saved);
    return dir / "friend.rqm";
  }

  TTempDir dir;
  // With LocalFileSystem, saves and loads really touch the temp directory, which lets a save into
  // a missing folder fail.
  TMapDocument doc{LocalFileSystem()};
  std::vector<TChangeNotice> notices;
};

// Each case must send exactly one notice of its kind, with the given undo text. Undo must restore
// the loaded bytes and links and clear Modified(). Redo must restore the edited state, and both
// undo and redo repeat the notice's What and Where marked FromHistory.
TEST_F(TMapDocumentTest, EveryEditIsUndoneAndRedoneExactly) {
  // A CRLF text import rather than a map file, used by the import case as a merge source.
  WriteAll(dir / "game.txt", "#BEGIN 1 1\r\nTerrain 3\r\nc from the game\r\n#BEGIN 9 9\r\nportal 1\r\n");
  struct Case {
    const char* name;
    std::function<void()> edit;
    std::string undoText;
    TChange change;
  };
  const Case cases[] = {
      {"terrain", [&] { doc.SetTerrain(3, 4, 2); }, "местность [3/4]", TChange::LocationTerrain},
      {"terrain at column 180", [&] { doc.SetTerrain(180, 7, 3); }, "местность [180/7]",
       TChange::LocationTerrain},
      {"unexplored", [&] { doc.SetUnexplored(1, 1); }, "неразведанная локация [1/1]",
       TChange::LocationTerrain},
      {"portal off", [&] { doc.SetFlags(2, 2, {}); }, "портал [2/2]", TChange::LocationFlags},
      {"road and dome", [&] { doc.SetFlags(1, 1, {true, true, false, false, false}); },
       "признаки [1/1]", TChange::LocationFlags},
      {"monsters", [&] { doc.SetMonsters(1, 1, 9); }, "монстры [1/1]", TChange::LocationHidden},
      {"danger", [&] { doc.SetDanger(1, 1, 12); }, "сила [1/1]", TChange::LocationDetail},
      {"radiation", [&] { doc.SetRadiation(1, 1, 70); }, "радиация [1/1]", TChange::LocationDetail},
      {"mark", [&] { doc.ToggleMark(1, 1); }, "отметка [1/1]", TChange::LocationDetail},
      {"description", [&] { doc.SetDescription(2, 2, {"[7/7]", "", "new"}); },
       "описание [2/2]", TChange::LocationHidden},
      {"description at column 180", [&] { doc.SetDescription(180, 7, {}); }, "описание [180/7]",
       TChange::LocationHidden},
      {"merge", [&] { doc.Merge({FriendMap()}, TMergeMode::Overlay); }, "объединение карт",
       TChange::WholeMap},
      {"fill", [&] { doc.Merge({FriendMap()}, TMergeMode::Fill); }, "дополнение карты",
       TChange::WholeMap},
      {"import", [&] { doc.Merge({dir / "game.txt"}, TMergeMode::Overlay); }, "объединение карт",
       TChange::WholeMap},
  };
  for (const Case& c : cases) {
    const std::string before = Bytes();
    const std::vector<TPortalLink> linksBefore = doc.Map().PortalLinks();
    // Clearing per case makes the counts 1 and 3 cover only this case's edit, undo and redo.
    notices.clear();
    c.edit();
    ASSERT_EQ(notices.size(), 1u) << c.name;
    EXPECT_EQ(notices[0].What, c.change) << c.name;
    EXPECT_FALSE(notices[0].FromHistory) << c.name;
    ASSERT_NE(doc.History().NextUndo(), nullptr) << c.name;
    EXPECT_EQ(doc.History().NextUndo()->Text, c.undoText) << c.name;
    EXPECT_TRUE(doc.Modified()) << c.name;
    const std::string after = Bytes();
    const std::vector<TPortalLink> linksAfter = doc.Map().PortalLinks();
    // Without this check an edit that left the file unchanged would pass every undo and redo
    // comparison trivially.
    ASSERT_NE(after, before) << c.name;

    doc.Undo();
    EXPECT_EQ(Bytes(), before) << c.name;
    EXPECT_EQ(doc.Map().PortalLinks(), linksBefore) << c.name;
    EXPECT_FALSE(doc.Modified()) << c.name << ": back at the map as loaded";
    doc.Redo();
    EXPECT_EQ(Bytes(), after) << c.name;
    EXPECT_EQ(doc.Map().PortalLinks(), linksAfter) << c.name;
    EXPECT_TRUE(doc.Modified()) << c.name;
    // One notice for the edit, one for the undo and one for the redo.
    ASSERT_EQ(notices.size(), 3u) << c.name;
    for (int i : {1, 2}) {
      EXPECT_EQ(notices[i].What, notices[0].What) << c.name << ": redrawn as the edit was";
      EXPECT_EQ(notices[i].Where, notices[0].Where) << c.name;
      EXPECT_TRUE(notices[i].FromHistory) << c.name;
    }
    // The final undo returns to the loaded map, so every case's before is the same file.
    doc.Undo();
  }
}

TEST_F(TMapDocumentTest, AnEditThatChangesNothingIsNoStep) {
  doc.SetTerrain(1, 1, 2);  // grass already, but without its default danger
  ASSERT_EQ(doc.History().Count(), 1u);
  // The save sets the clean point; each edit below is expected to repeat what the map already
  // holds, and the merge reads back the map's own saved file.
  ASSERT_TRUE(doc.Save(dir / "now.rqm").Saved);
  notices.clear();
  doc.SetTerrain(1, 1, 2);
  doc.SetDescription(1, 1, {"mine"});
  doc.SetDanger(1, 1, 5);
  doc.SetRadiation(1, 1, 10);
  doc.Merge({dir / "now.rqm"}, TMergeMode::Overlay);
  EXPECT_EQ(doc.History().Count(), 1u);
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(doc.Modified());
}

// Radiation edits of 6/6 fold into one step until an edit of 1/1 or a CurrentLocation view change
// comes between. The four undos reaching the loaded bytes show that the folded step undoes all
// three values at once.
TEST_F(TMapDocumentTest, RadiationStepsOfOneLocationAreOneStep) {
  const std::string before = Bytes();
  for (int r : {11, 12, 13}) doc.SetRadiation(6, 6, r);
  EXPECT_EQ(doc.History().Count(), 1u);
  doc.SetRadiation(1, 1, 3);
  doc.SetRadiation(6, 6, 14);
  EXPECT_EQ(doc.History().Count(), 3u) << "another location came between";
  doc.ViewChanged(TChange::CurrentLocation);
  doc.SetRadiation(6, 6, 15);
  EXPECT_EQ(doc.History().Count(), 4u) << "the user went elsewhere";
  for (int i = 0; i < 4; ++i) doc.Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(TMapDocumentTest, SavesSetTheCleanPointOnlyWhenWritten) {
  doc.SetTerrain(3, 4, 1);
  const std::string first = Bytes();
  doc.SetDanger(1, 1, 3);
  // The gone subfolder is never created, so this save fails and must leave the clean point where
  // it was.
  EXPECT_FALSE(doc.Save(dir / "gone/map.rqm").Saved);
  EXPECT_TRUE(doc.Modified()) << "a failed save";
  doc.Undo();
  ASSERT_TRUE(doc.Save(dir / "saved.rqm").Saved);
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(ReadAll(dir / "saved.rqm"), first) << "the file of the map before the undone step";
  doc.Redo();
  EXPECT_TRUE(doc.Modified());
  doc.Undo();
  EXPECT_FALSE(doc.Modified()) << "back at the save";
  // Undoing the SetTerrain goes past the saved state into the loaded one, which no longer matches
  // a file.
  doc.Undo();
  EXPECT_TRUE(doc.Modified()) << "before the save";
}

TEST_F(TMapDocumentTest, AWholeMapLoadStartsANewHistory) {
  doc.SetTerrain(3, 4, 1);
  // Opened false for a missing file; the history from before must survive.
  EXPECT_FALSE(doc.LoadWholeMap(dir / "missing.rqm").Opened);
  EXPECT_EQ(doc.History().Count(), 1u) << "a load that failed keeps it";
  ASSERT_TRUE(doc.LoadWholeMap(FriendMap()).Recognised);
  EXPECT_EQ(doc.History().Count(), 0u);
  EXPECT_FALSE(doc.Modified());

  WriteAll(dir / "game.txt", "#BEGIN 1 1\r\nTerrain 3\r\n");
  ASSERT_TRUE(doc.LoadWholeMap(dir / "game.txt").Recognised);
  EXPECT_EQ(doc.History().Count(), 0u);
  EXPECT_TRUE(doc.Modified()) << "an imported map is in no map file";
}

TEST_F(TMapDocumentTest, AMergeStepKeepsOnlyWhatItAdded) {
  TMap big;
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("a line of some length, number " + std::to_string(i));
  // Every third column and row from -180 to 180 gives 121 × 121 = 14641 locations. Each holds 20
  // lines of at least 30 characters, since "a line of some length, number " alone is 30, which
  // gives the lower bound below.
  for (int x = -180; x <= 180; x += 3)
    for (int y = -180; y <= 180; y += 3) {
      Cell(big, x, y, (x + y) & 3);
      big.SetLines(x, y, lines);
    }
  ASSERT_TRUE(SaveMapFile(big, dir / "big.rqm").Saved);
  const size_t before = doc.Map().LineBytesInUse();
  doc.Merge({dir / "big.rqm"}, TMergeMode::Overlay);
  const size_t added = doc.Map().LineBytesInUse() - before;
  // The upper bound shows the merge step holds no more than the line bytes it added, not a copy of
  // the whole map.
  EXPECT_LE(doc.History().MemoryBytes(), added);
  EXPECT_GE(doc.History().MemoryBytes(), 14641u * 20 * 30) << "it holds every line it added";

  // Each redo puts the lines in again; what the undone ones took is let go.
  for (int i = 0; i < 20; ++i) {
    doc.Undo();
    doc.Redo();
  }
  // Twenty redos each re-add the lines; the bound allows about three copies, not twenty, so memory
  // of undone lines must be released.
  EXPECT_LT(doc.Map().LineBytesInUse(), 3 * added + (size_t{64} << 20));
  // 3/3 lies on the big map's grid (-180 + 61 × 3), so its lines come from the merge.
  EXPECT_EQ(doc.Map().Lines(3, 3), (Texts{lines.begin(), lines.end()}));
}

}  // namespace
}  // namespace vr
