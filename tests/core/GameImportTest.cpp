/*
 * Tests ImportGameMap. It reads a text game map made of "#BEGIN x y" headers followed by key
 * lines: terrain, road, radiation, danger, safety, portal, mine, building names and "c"
 * description lines. It applies them to the cells of an existing TMap. Each test writes or names a
 * text file, imports it into the fixture's map, and inspects cell bytes, flags, lines and the
 * portal links afterwards. The tests cover the fixed positions values are read from,
 * case-sensitive keys, header parsing, the stop at the first bad value, and limits on line length
 * and count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestFiles.h"
#include "core/formats/GameImport.h"
#include "core/formats/MapFileWriter.h"
#include "core/map/TMap.h"
#include "tests/TestLines.h"
#include "tests/TestText.h"

namespace vr {
namespace {

using test::TTempDir;
using test::WriteAll;

// Nothing stored anywhere: no byte of a cell and no line.
bool IsEmpty(const TMap& map) {
  // Looks at all three cell bytes and the line list of every location in the whole coordinate
  // range; any non-zero byte or any line makes the map non-empty.
  for (int x = kMinCoord; x <= kMaxCoord; ++x)
    for (int y = kMinCoord; y <= kMaxCoord; ++y)
      if (map.GroundByte(x, y) != 0 || map.SecondByte(x, y) != 0 || map.ThirdByte(x, y) != 0 ||
          !map.Lines(x, y).empty())
        return false;
  return true;
}

class GameImportTest : public ::testing::Test {
 protected:
  // Overwrites game.txt in the temporary folder each time, so each call imports only the text
  // given.
  TMapLoadResult Import(const std::string& text) {
    WriteAll(dir / "game.txt", text);
    return ImportGameMap(*map, dir / "game.txt");
  }
  TTempDir dir;
  std::unique_ptr<TMap> map = std::make_unique<TMap>();
};

// The fixture has a block with an invalid header (200/5), a block that uses
// every key, a header-only block with a five-character Y, and a block that
// clears what can be cleared, with CR LF line ends.
TEST_F(GameImportTest, FixtureAppliesEveryKey) {
  // These are set before the import to show what it keeps: the mark survives beside the imported
  // radiation, and the buildings flag at 7/8 outlives a block that clears everything else.
  map->SetMark(3, -4, 1);
  map->SetBuildings(7, 8, true);
  const TMapLoadResult r = ImportGameMap(*map, VR_FIXTURES "/game_map.txt");
  ASSERT_TRUE(r.Message.empty()) << Bytes(r.Message);
  EXPECT_TRUE(r.Unsaved);
  EXPECT_FALSE(r.MapFile) << "an imported map is in no map file";

  EXPECT_TRUE(map->IsUnexplored(200, 5));
  EXPECT_TRUE(map->IsUnexplored(-160, 5));
  EXPECT_TRUE(map->Lines(-160, 5).empty());

  EXPECT_FALSE(map->IsUnexplored(3, -4));
  EXPECT_TRUE(map->HasDome(3, -4));
  EXPECT_EQ(map->GetTerrain(3, -4), 2u);
  EXPECT_TRUE(map->HasRoad(3, -4));
  EXPECT_EQ(map->GetRadiation(3, -4), 63u);
  // Radiation 63 and mark 1 are read back from the same byte, so writing one keeps the other.
  EXPECT_EQ(map->GetMark(3, -4), 1u) << "the mark shares the radiation byte";
  EXPECT_TRUE(map->HasPortal(3, -4));
  EXPECT_EQ(map->GetDanger(3, -4), 15u);
  EXPECT_TRUE(map->HasMine(3, -4));
  EXPECT_EQ(map->Lines(3, -4), (Texts{"teleport [12/-7]", "shop 1"}));
  EXPECT_TRUE(map->HasBuildings(3, -4)) << "a description reading like a building key";

  EXPECT_FALSE(map->IsUnexplored(-180, -180)) << "-1800 is read as its first four characters";
  EXPECT_EQ(map->GroundByte(-180, -180), 0x80);

  EXPECT_FALSE(map->HasRoad(7, 8));
  EXPECT_FALSE(map->HasDome(7, 8));
  EXPECT_EQ(map->GetDanger(7, 8), 0u);
  EXPECT_EQ(map->GetTerrain(7, 8), 3u);
  EXPECT_EQ(map->GetRadiation(7, 8), 0u);
  EXPECT_TRUE(map->Lines(7, 8).empty());
  EXPECT_TRUE(map->HasBuildings(7, 8)) << "never cleared";

  // The single link comes from the "[12/-7]" in a description line of 3/-4, which is a portal.
  ASSERT_EQ(map->PortalLinks().size(), 1u);
  EXPECT_EQ(map->PortalLinks()[0], (TPortalLink{3, -4, 12, -7}));
}

// Lines are compared too, so a second import of the same file adds no repeated lines and changes
// no byte.
TEST_F(GameImportTest, ImportingTwiceEqualsImportingOnce) {
  ImportGameMap(*map, VR_FIXTURES "/game_map.txt");
  auto twice = std::make_unique<TMap>();
  ImportGameMap(*twice, VR_FIXTURES "/game_map.txt");
  ImportGameMap(*twice, VR_FIXTURES "/game_map.txt");
  for (int x = -180; x <= 180; ++x)
    for (int y = -180; y <= 180; ++y) {
      ASSERT_EQ(twice->GroundByte(x, y), map->GroundByte(x, y));
      ASSERT_EQ(twice->SecondByte(x, y), map->SecondByte(x, y));
      ASSERT_EQ(twice->ThirdByte(x, y), map->ThirdByte(x, y));
      ASSERT_EQ(twice->Lines(x, y), map->Lines(x, y));
    }
}

// Each building key sets buildings only when it is the whole line.
TEST_F(GameImportTest, BuildingKeysMustMatchTheWholeLine) {
  const char* keys[] = {"hospital 1", "arena 1", "arsenal 1",    "post 1",     "shop 1",
                        "laboratory 1", "plant 1", "office 1",  "law 1",      "bank 1",
                        "univercity 1", "cityhall 1", "pab 1"};
  for (const char* key : keys) {
    map->Clear();
    Import(std::string("#BEGIN 1 1\n") + key + "\n");
    EXPECT_TRUE(map->HasBuildings(1, 1)) << key;
    map->Clear();
    // A trailing "0", a leading "x" or a dropped first letter each make the line no longer a
    // building key.
    Import(std::string("#BEGIN 1 1\n") + key + "0\nx" + key + "\n" + std::string(key).substr(1) +
           "\n");
    EXPECT_FALSE(map->HasBuildings(1, 1)) << key;
  }
}

// Each case is one key line, the getter for the value it affects, and the value expected after the
// import.
TEST_F(GameImportTest, ValuesAreTakenFromFixedPositions) {
  struct Case {
    const char* line;
    std::function<unsigned(const TMap&)> get;
    unsigned expected;
  };
  const auto terrain = [](const TMap& m) { return m.GetTerrain(1, 1); };
  const auto road = [](const TMap& m) { return unsigned(m.HasRoad(1, 1)); };
  const auto radiation = [](const TMap& m) { return m.GetRadiation(1, 1); };
  const auto danger = [](const TMap& m) { return m.GetDanger(1, 1); };
  const auto dome = [](const TMap& m) { return unsigned(m.HasDome(1, 1)); };
  const auto portal = [](const TMap& m) { return unsigned(m.HasPortal(1, 1)); };
  const auto mine = [](const TMap& m) { return unsigned(m.HasMine(1, 1)); };
  // Road reads five characters, so "00000001" gives 0, and "Radiation 000407" gives 40. "Danger
  // 00011" gives 1, "Danger 1234" gives 15 and "Terrain 7" gives 3. Zero or negative values clear
  // the field, while miswritten keys leave the preset values.
  const Case cases[] = {
      {"Terrain 1", terrain, 1},        {"Terrain 32", terrain, 3},
      {"Road 123456", road, 1},         {"Road 00000001", road, 0},  // five characters only
      {"Radiation 12", radiation, 12},  {"Radiation 000407", radiation, 40},
      {"Danger 1234", danger, 15},      {"Danger 00011", danger, 1},
      {"Safety 1", dome, 1},            {"Safety 2", dome, 0},
      {"Safety ", dome, 0},             {"portal 10", portal, 1},
      {"mine 1", mine, 1},              {"mine x", mine, 0},
      // Keys that clear, from a location that has everything set.
      {"Road 0", road, 0},              {"Road -3", road, 0},
      {"Safety 0", dome, 0},            {"portal 0", portal, 0},
      {"portal ", portal, 0},           {"mine 0", mine, 0},
      {"Danger -4", danger, 0},         {"Radiation -5", radiation, 0},
      {"Terrain 0", terrain, 0},        {"Terrain 7", terrain, 3},
      // Keys are case-sensitive and must begin the line.
      {"road 0", road, 1},              {" Road 0", road, 1},
      {"safety 0", dome, 1},            {"Portal 0", portal, 1},
      {"Mine 0", mine, 1},              {"danger 0", danger, 9},
      {"terrain 0", terrain, 2},        {"radiation 0", radiation, 33},
      {"Road0", road, 1},               {"Danger0", danger, 9},
  };
  // Every case starts from a cell with all flags set and danger 9, radiation 33 and terrain 2. A
  // clearing key shows its effect, and an ignored line leaves those presets standing.
  for (const Case& c : cases) {
    map->Clear();
    map->SetRoad(1, 1, true);
    map->SetDome(1, 1, true);
    map->SetPortal(1, 1, true);
    map->SetMine(1, 1, true);
    map->SetDanger(1, 1, 9);
    map->SetRadiation(1, 1, 33);
    map->SetTerrain(1, 1, 2);
    const TLoadResult r = Import(std::string("#BEGIN 1 1\n") + c.line + "\n");
    EXPECT_TRUE(r.Message.empty()) << c.line << ": " << Bytes(r.Message);
    EXPECT_EQ(c.get(*map), c.expected) << c.line;
  }
}

TEST_F(GameImportTest, AnErrorStopsAtItsLineAndKeepsWhatWasApplied) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Terrain x", "'x' is not a valid integer value"},
      {"Terrain ", "'' is not a valid integer value"},
      {"Road abc", "'abc' is not a valid integer value"},
      {"Danger ", "'' is not a valid integer value"},
      {"Danger x1", "'x1' is not a valid integer value"},
      {"Radiation ", "'' is not a valid integer value"},
      {"Radiation 1.5", "'1.5' is not a valid integer value"},
      {"Road ", "'' is not a valid integer value"},
      {"BEGIN", "'' is not a valid integer value"},
      {"#BEGIN 5", "'' is not a valid integer value"},
      {"#BEGIN x 5", "'x' is not a valid integer value"},
      {"#BEGIN 5 y", "'y' is not a valid integer value"},
      {"#BEGIN 99999999999 1", "'99999999999' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    map->Clear();
    // The portal and its link line at 2/2 come before the bad line. The "mine 1" after it and the
    // whole 9/9 block are never applied, yet the link table is still rebuilt from what was
    // applied.
    const TLoadResult r = Import(std::string("#BEGIN 2 2\nportal 1\nc [5/6]\n") + c.text +
                                 "\nmine 1\n#BEGIN 9 9\nTerrain 1\n");
    EXPECT_TRUE(r.Opened) << c.text;
    EXPECT_EQ(Bytes(r.Message), c.message) << c.text;
    EXPECT_TRUE(map->HasPortal(2, 2)) << c.text;
    EXPECT_FALSE(map->HasMine(2, 2)) << c.text;
    EXPECT_TRUE(map->IsUnexplored(9, 9)) << c.text;
    EXPECT_EQ(map->PortalLinks().size(), 1u) << "links rebuilt after an error: " << c.text;
  }
}

// The "Terrain 2" before the first header and the "junk line" are ignored. The text after "c " is
// kept whole, inner "c" included. A description longer than the limit is cut to 999 characters.
TEST_F(GameImportTest, HeadersAndDescriptions) {
  Import("Terrain 2\n"            // before any header: ignored
         "#BEGIN 180 0\nRoad 1\n"  // 180 and -180 are the same cell
         "#BEGIN -180 0\nc east\nc x c y\n"
         "junk line\n"
         "#BEGIN 10 10\n"
         "Terrain 1\n"
         "c " + std::string(1200, 'a') + "\n");
  EXPECT_TRUE(map->IsUnexplored(0, 0));
  EXPECT_TRUE(map->HasRoad(-180, 0));
  EXPECT_TRUE(map->Lines(180, 0).empty());
  EXPECT_EQ(map->Lines(-180, 0), (Texts{"east", "x c y"}));
  EXPECT_EQ(map->GetTerrain(10, 10), 1u);
  ASSERT_EQ(map->Lines(10, 10).size(), 1u);
  EXPECT_EQ(std::string_view(map->Lines(10, 10)[0]), std::string(999, 'a'));
}

TEST_F(GameImportTest, ZeroBytesAreDroppedSoTheMapCanBeSaved) {
  // The length 20 is given so the literal keeps its embedded zero bytes. "a\0b" becomes "ab", and
  // "c \0" leaves an empty line that is not stored.
  EXPECT_TRUE(Import(std::string("#BEGIN 1 2\nc a\0b\nc \0\n", 20)).Message.empty());
  EXPECT_EQ(map->Lines(1, 2), (Texts{"ab"}));
  EXPECT_TRUE(SaveMapFile(*map, dir / "saved.rqm").Saved);
}

// 60000 lines with 30000 different texts give 30000 lines. Repeats are not stored again, and each
// text stays at its first position.
TEST_F(GameImportTest, ManyLinesForOneLocationStayFast) {
  std::string text = "#BEGIN 0 0\n";
  for (int i = 0; i < 60000; ++i) text += "c line " + std::to_string(i % 30000) + "\n";
  EXPECT_TRUE(Import(text).Message.empty());
  EXPECT_EQ(map->Lines(0, 0).size(), 30000u);
  EXPECT_EQ(map->Lines(0, 0)[29999], "line 29999");
}

// Without any header, no line applies, so the map stays empty and is not marked unsaved.
TEST_F(GameImportTest, AFileWithoutAHeaderAppliesNothing) {
  const TMapLoadResult r = Import("Terrain 2\nc words\n");
  EXPECT_TRUE(r.Message.empty());
  EXPECT_FALSE(r.Unsaved);
  EXPECT_TRUE(IsEmpty(*map));
}

// A file that cannot be opened changes nothing and marks nothing unsaved.
TEST_F(GameImportTest, MissingFileIsNotOpened) {
  const TMapLoadResult r = ImportGameMap(*map, dir / "none.txt");
  EXPECT_FALSE(r.Opened);
  EXPECT_FALSE(r.Unsaved);
  EXPECT_TRUE(IsEmpty(*map));
}

}  // namespace
}  // namespace vr
