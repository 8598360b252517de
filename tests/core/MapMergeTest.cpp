#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TestFiles.h"
#include "core/formats/MapFileWriter.h"
#include "core/rules/MapMerge.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

using test::TTempDir;
using test::WriteAll;

void Cell(TMap& m, int x, int y, int terrain) {
  m.SetUnexplored(x, y, false);
  m.SetTerrain(x, y, terrain);
}

std::string Save(TMap& m, const std::string& path) {
  EXPECT_TRUE(SaveMapFile(m, path).Saved);
  return path;
}

// The map as its file holds it: every byte a save writes.
std::string SavedBytes(TMap& m, const std::string& path) { return test::ReadAll(Save(m, path)); }

// The player's map: grass at 1/1 with a line, 2/2 unexplored, a line at
// 3/3, an explored location without a portal at 5/5 whose line names a
// place.
void MyMap(TMap& m) {
  Cell(m, 1, 1, 2);
  m.SetLines(1, 1, {"mine"});
  m.SetLines(3, 3, {"a"});
  Cell(m, 5, 5, 1);
  m.SetLines(5, 5, {"[9/9]"});
  m.BuildPortalLinks();
}

struct TMergeCase {
  const char* name;
  std::vector<std::string> files;  // names in the test's folder
  TMergeMode mode;
  unsigned terrain11, terrain22, terrain44;  // 0: unexplored there
  Texts lines11;
  size_t links;
  int files_, locations, lines;
};

// A friend's map stores 1/1 as sand, 2/2 as rocks, 5/5 as a portal, and
// lines at 1/1 and 3/3; a second one stores 2/2 as sand; a game text file
// stores 1/1 as sand with a line, and 4/4.
TEST(MapMerge, OverlayReplacesAndFillKeepsWhatTheMapKnows) {
  TTempDir dir;
  {
    TMap friendMap;
    Cell(friendMap, 1, 1, 3);
    friendMap.SetLines(1, 1, {"theirs", "mine"});
    Cell(friendMap, 2, 2, 1);
    friendMap.SetLines(3, 3, {"a", "b"});
    Cell(friendMap, 5, 5, 1);
    friendMap.SetPortal(5, 5, true);
    Save(friendMap, dir / "friend.rqm");
    TMap second;
    Cell(second, 2, 2, 3);
    Save(second, dir / "second.rqm");
  }
  WriteAll(dir / "game.txt", "#BEGIN 1 1\nTerrain 3\nc hello\n#BEGIN 4 4\nTerrain 2\n");
  const TMergeCase cases[] = {
      {"overlay", {"friend.rqm"}, TMergeMode::Overlay, 3, 1, 0, {"mine", "theirs"}, 1, 1, 3, 2},
      {"fill", {"friend.rqm"}, TMergeMode::Fill, 2, 1, 0, {"mine", "theirs"}, 0, 1, 1, 2},
      {"overlay, two files", {"friend.rqm", "second.rqm"}, TMergeMode::Overlay, 3, 3, 0,
       {"mine", "theirs"}, 1, 2, 3, 2},
      // What the first file filled is known by the time the second comes.
      {"fill, two files", {"friend.rqm", "second.rqm"}, TMergeMode::Fill, 2, 1, 0,
       {"mine", "theirs"}, 0, 2, 1, 2},
      {"overlay, a game file", {"game.txt"}, TMergeMode::Overlay, 3, 0, 2, {"mine", "hello"}, 0, 1,
       2, 1},
      {"fill, a game file", {"game.txt"}, TMergeMode::Fill, 2, 0, 2, {"mine", "hello"}, 0, 1, 1, 1},
      {"fill, stopped by a file that is not there", {"missing.rqm", "friend.rqm"},
       TMergeMode::Fill, 2, 0, 0, {"mine"}, 0, 0, 0, 0},
  };
  for (const TMergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = std::make_unique<TMap>();
    MyMap(*map);
    const std::string before = SavedBytes(*map, dir / "before.rqm");
    std::vector<std::string> paths;
    for (const std::string& f : c.files) paths.push_back(dir / f);
    const TMergeResult r = MergeFiles(*map, paths, c.mode);
    EXPECT_EQ(map->IsUnexplored(1, 1) ? 0u : map->GetTerrain(1, 1), c.terrain11);
    EXPECT_EQ(map->IsUnexplored(2, 2) ? 0u : map->GetTerrain(2, 2), c.terrain22);
    EXPECT_EQ(map->IsUnexplored(4, 4) ? 0u : map->GetTerrain(4, 4), c.terrain44);
    EXPECT_EQ(map->Lines(1, 1), c.lines11);
    EXPECT_EQ(map->PortalLinks().size(), c.links) << "the links follow the portal flags kept";
    EXPECT_EQ(r.Files, c.files_);
    EXPECT_EQ(r.Locations, c.locations);
    EXPECT_EQ(r.Lines, c.lines);
    EXPECT_EQ(r.Loads.size(), c.files.front() == "missing.rqm" ? 1u : c.files.size());
    EXPECT_EQ(SavedBytes(*map, dir / "after.rqm") != before, c.locations + c.lines > 0)
        << "the counts tell whether the map changed";
  }
}

// A merge that brings nothing new (the map merged into itself, a file of no
// known format) leaves the map as it was, and says so.
TEST(MapMerge, NothingNewLeavesTheMapAsItWas) {
  TTempDir dir;
  TMap map;
  MyMap(map);
  Save(map, dir / "mine.rqm");
  WriteAll(dir / "junk.rqm", "XYZ\x01");
  const std::string before = test::ReadAll(dir / "mine.rqm");
  for (const TMergeMode mode : {TMergeMode::Overlay, TMergeMode::Fill}) {
    const TMergeResult r = MergeFiles(map, {dir / "mine.rqm", dir / "junk.rqm"}, mode);
    EXPECT_EQ(r.Files, 1);
    EXPECT_EQ(r.Locations, 0);
    EXPECT_EQ(r.Lines, 0);
    ASSERT_EQ(r.Loads.size(), 2u);
    EXPECT_FALSE(r.Loads[1].Message.empty()) << "no known format";
    EXPECT_EQ(SavedBytes(map, dir / "after.rqm"), before);
  }
}

// A description emptied in the editor leaves its list's room behind; lines
// merged there later must be read as lines, not as that room.
TEST(MapMerge, LinesMergedWhereADescriptionWasEmptied) {
  TTempDir dir;
  TMap theirs;
  for (int y = 0; y < 3; ++y) theirs.SetLines(4, y, {"one", "two"});  // packed, one block
  theirs.SetLines(5, 5, std::vector<std::string>(40, "many"));  // more than a block holds
  theirs.SetLines(5, 5, {"x1", "x2", "x3"});
  Save(theirs, dir / "theirs.rqm");
  TMap mine;
  for (int y = 0; y < 3; ++y) mine.SetLines(4, y, {"old", "older", "oldest"});
  mine.SetLines(5, 5, {"old"});
  for (int y = 0; y < 3; ++y) mine.SetLines(4, y, {});
  mine.KeepLines(5, 5, 0);  // as an undone merge does
  MergeFiles(mine, {dir / "theirs.rqm"}, TMergeMode::Overlay);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(mine.Lines(4, y), (Texts{"one", "two"}));
  EXPECT_EQ(mine.Lines(5, 5), (Texts{"x1", "x2", "x3"}));
}

}  // namespace
}  // namespace vr
