/*
 * Tests TMap as a store of packed per-location fields, line lists and portal links, each test on a
 * fresh map owned by the fixture. The field tests fix how coordinates wrap, how each setter clamps
 * or masks its argument and which bits of a location's three bytes it owns. The line and link
 * tests show that the lines of 180 live apart from those of -180 while the flags are shared. They
 * also show that BuildPortalLinks turns [x/y] groups in the lines of portal locations into a
 * sorted table that Clear leaves alone, and that CompactLines lets go of replaced text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/map/TMap.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

class TMapTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMap> map = std::make_unique<TMap>();
};

// Walks all 361 by 361 locations, both ends of the range included.
TEST_F(TMapTest, ClearedMapIsUnexploredAndEmpty) {
  for (int x = -180; x <= 180; ++x) {
    for (int y = -180; y <= 180; ++y) {
      ASSERT_TRUE(map->IsUnexplored(x, y));
      ASSERT_TRUE(map->Lines(x, y).empty());
      ASSERT_EQ(map->Route(x, y), 0);
    }
  }
  EXPECT_TRUE(map->PortalLinks().empty());
}

// For the flags, 180 and -180 are one location, and so are values 360 apart: 540 lands on 180 and
// 365 on 5.
TEST_F(TMapTest, WrappedCoordinatesAddressTheSameCell) {
  map->SetTerrain(180, 5, 2);
  EXPECT_EQ(map->GetTerrain(-180, 5), 2u);
  EXPECT_EQ(map->GetTerrain(540, 5), 2u);
  EXPECT_EQ(map->GetTerrain(180, 365), 2u);
  EXPECT_EQ(map->GetTerrain(179, 5), 0u);
}

struct ClampCase {
  const char* name;
  std::function<void(TMap&, int)> set;
  std::function<unsigned(const TMap&)> get;
  int in;
  unsigned stored;
};

// The cases tell masking from clamping: mark -1 stores 3 and monsters 0x15 store 0x05, so those
// keep their low bits, while radiation -5 stores 0 and 100 stores 63, and danger 20 stores 15, so
// those are clamped.
TEST_F(TMapTest, SettersClampOrMaskTheirArgument) {
  const auto terrain = [](TMap& m, int v) { m.SetTerrain(3, 4, v); };
  const auto radiation = [](TMap& m, int v) { m.SetRadiation(3, 4, v); };
  const auto mark = [](TMap& m, int v) { m.SetMark(3, 4, v); };
  const auto monsters = [](TMap& m, int v) { m.SetMonsters(3, 4, v); };
  const auto danger = [](TMap& m, int v) { m.SetDanger(3, 4, v); };
  const auto getTerrain = [](const TMap& m) { return m.GetTerrain(3, 4); };
  const auto getRadiation = [](const TMap& m) { return m.GetRadiation(3, 4); };
  const auto getMark = [](const TMap& m) { return m.GetMark(3, 4); };
  const auto getMonsters = [](const TMap& m) { return m.GetMonsters(3, 4); };
  const auto getDanger = [](const TMap& m) { return m.GetDanger(3, 4); };
  const ClampCase cases[] = {
      {"terrain 2", terrain, getTerrain, 2, 2},        {"terrain 7", terrain, getTerrain, 7, 3},
      {"radiation 100", radiation, getRadiation, 100, 63},
      {"radiation -5", radiation, getRadiation, -5, 0},
      {"radiation 17", radiation, getRadiation, 17, 17},
      {"mark 7", mark, getMark, 7, 3},                 {"mark -1", mark, getMark, -1, 3},
      {"mark -2", mark, getMark, -2, 2},               {"mark 1", mark, getMark, 1, 1},
      {"monsters 0x1F", monsters, getMonsters, 0x1F, 0x0F},
      {"monsters 0x15", monsters, getMonsters, 0x15, 0x05},
      {"danger -3", danger, getDanger, -3, 0},         {"danger 20", danger, getDanger, 20, 15},
      {"danger 9", danger, getDanger, 9, 9},
  };
  for (const ClampCase& c : cases) {
    TMap& m = *map;
    m.Clear();
    c.set(m, c.in);
    EXPECT_EQ(c.get(m), c.stored) << c.name;
  }
}

// Every setter must leave the other fields of its byte alone; fill a cell
// with ones everywhere, clear one field, and compare the raw bytes.
TEST_F(TMapTest, EachSetterTouchesOnlyItsOwnBits) {
  struct FieldCase {
    const char* name;
    std::function<void(TMap&)> clear;
    uint8_t ground, second, third;
  };
  // The bytes give the layout: the ground byte holds, from the top bit, explored, road, buildings,
  // dome, mine, portal and two bits of terrain; the second holds two bits of mark above six of
  // radiation; the third holds four of danger above four of monsters.
  const FieldCase cases[] = {
      {"explored", [](TMap& m) { m.SetUnexplored(1, 1, true); }, 0x7F, 0xFF, 0xFF},
      {"road", [](TMap& m) { m.SetRoad(1, 1, false); }, 0xBF, 0xFF, 0xFF},
      {"buildings", [](TMap& m) { m.SetBuildings(1, 1, false); }, 0xDF, 0xFF, 0xFF},
      {"dome", [](TMap& m) { m.SetDome(1, 1, false); }, 0xEF, 0xFF, 0xFF},
      {"mine", [](TMap& m) { m.SetMine(1, 1, false); }, 0xF7, 0xFF, 0xFF},
      {"portal", [](TMap& m) { m.SetPortal(1, 1, false); }, 0xFB, 0xFF, 0xFF},
      {"terrain", [](TMap& m) { m.SetTerrain(1, 1, 0); }, 0xFC, 0xFF, 0xFF},
      {"mark", [](TMap& m) { m.SetMark(1, 1, 0); }, 0xFF, 0x3F, 0xFF},
      {"radiation", [](TMap& m) { m.SetRadiation(1, 1, 0); }, 0xFF, 0xC0, 0xFF},
      {"negative radiation", [](TMap& m) { m.SetRadiation(1, 1, -1); }, 0xFF, 0xC0, 0xFF},
      {"danger", [](TMap& m) { m.SetDanger(1, 1, 0); }, 0xFF, 0xFF, 0x0F},
      {"monsters", [](TMap& m) { m.SetMonsters(1, 1, 0); }, 0xFF, 0xFF, 0xF0},
  };
  for (const FieldCase& c : cases) {
    TMap& m = *map;
    m.SetUnexplored(1, 1, false);
    m.SetRoad(1, 1, true);
    m.SetBuildings(1, 1, true);
    m.SetDome(1, 1, true);
    m.SetMine(1, 1, true);
    m.SetPortal(1, 1, true);
    m.SetTerrain(1, 1, 3);
    m.SetMark(1, 1, 3);
    m.SetRadiation(1, 1, 63);
    m.SetDanger(1, 1, 15);
    m.SetMonsters(1, 1, 15);
    // Only one field is cleared, so a setter that rewrote its whole byte would show up as a wrong
    // value in that byte.
    c.clear(m);
    EXPECT_EQ(m.GroundByte(1, 1), c.ground) << c.name;
    EXPECT_EQ(m.SecondByte(1, 1), c.second) << c.name;
    EXPECT_EQ(m.ThirdByte(1, 1), c.third) << c.name;
  }
}

// An explored location with neither road nor dome and danger 0 gets 5; a danger already set stays,
// and a road or a dome forces 0.
TEST_F(TMapTest, ApplyDefaultDanger) {
  struct Case {
    bool road, dome;
    int danger;
    unsigned expected;
  };
  const Case cases[] = {{false, false, 0, 5}, {false, false, 9, 9}, {false, true, 9, 0},
                        {true, false, 3, 0},  {true, true, 0, 0}};
  for (const Case& c : cases) {
    map->SetUnexplored(2, 2, false);
    map->SetRoad(2, 2, c.road);
    map->SetDome(2, 2, c.dome);
    map->SetDanger(2, 2, c.danger);
    map->ApplyDefaultDanger(2, 2);
    EXPECT_EQ(map->GetDanger(2, 2), c.expected) << c.road << c.dome << c.danger;
  }
}

// Clear empties the lines and the portal flag, yet the table built before still holds its one
// link.
TEST_F(TMapTest, ClearKeepsLinks) {
  map->SetPortal(1, 1, true);
  map->AddLine(1, 1, "[2/3]");
  map->BuildPortalLinks();
  map->Clear();
  EXPECT_EQ(map->PortalLinks().size(), 1u);
  EXPECT_TRUE(map->Lines(1, 1).empty());
  EXPECT_FALSE(map->HasPortal(1, 1));
}

// Unlike the flags, lines and routes keep 180 and -180 apart; 540 still folds to 180, and -181
// reaches a location with no lines.
TEST_F(TMapTest, LinesAndRouteOfRow180AreCellsOfTheirOwn) {
  map->AddLine(180, 0, "east");
  map->AddLine(-180, 0, "west");
  EXPECT_EQ(map->Lines(180, 0).front(), "east");
  EXPECT_EQ(map->Lines(-180, 0).front(), "west");
  map->Route(180, 180) = -1;
  EXPECT_EQ(map->Route(-180, -180), 0);
  // Out of range is folded into the world, never outside the planes.
  EXPECT_EQ(map->Lines(540, 0).front(), "east");
  EXPECT_TRUE(map->Lines(-181, 0).empty());
}

// Portal locations get the flag and their lines; plain locations get a "[1/2]" line without the
// flag; links is the whole table expected, in order.
struct LinkCase {
  const char* name;
  std::vector<std::pair<std::pair<int, int>, std::vector<std::string>>> portals;
  std::vector<std::pair<int, int>> plainLocations;  // lines without the portal flag
  std::vector<TPortalLink> links;
};

// A group is [x/y] with optional spaces and signs. A group that is cut off, is not two numbers
// fitting 32 bits, or has a slash before it on its line as in "a/b [1/2]" gives nothing, and
// destinations are kept unfolded. A repeat on one portal counts once, the same destination from
// two portals counts twice, and the table is sorted by the portal's column, then its row.
TEST_F(TMapTest, BuildPortalLinks) {
  const LinkCase cases[] = {
      {"one group", {{{1, 2}, {"to [12/-7]"}}}, {}, {{1, 2, 12, -7}}},
      {"twice on one portal", {{{1, 2}, {"[12/-7]", "again [12/-7]"}}}, {}, {{1, 2, 12, -7}}},
      {"same group on two portals",
       {{{1, 2}, {"[12/-7]"}}, {{3, 4}, {"[12/-7]"}}},
       {},
       {{1, 2, 12, -7}, {3, 4, 12, -7}}},
      {"bad group then good", {{{0, 0}, {"[x/3] [4/5]"}}}, {}, {{0, 0, 4, 5}}},
      {"several on one line", {{{0, 0}, {"[1/2][3/4] and [ 5 / -6 ]"}}}, {},
       {{0, 0, 1, 2}, {0, 0, 3, 4}, {0, 0, 5, -6}}},
      {"slash before the bracket spoils it", {{{0, 0}, {"a/b [1/2]"}}}, {}, {}},
      {"missing closing bracket", {{{0, 0}, {"[1/2"}}}, {}, {}},
      {"not a portal", {}, {{5, 5}}, {}},
      {"destination kept as written", {{{0, 0}, {"[400/-999]"}}}, {}, {{0, 0, 400, -999}}},
      {"too big for 32 bits", {{{0, 0}, {"[99999999999/1]"}}}, {}, {}},
      {"columns first, then rows",
       {{{3, -4}, {"[1/1]"}}, {{-2, 5}, {"[2/2]"}}, {{3, -9}, {"[3/3]"}}, {{-2, -1}, {"[4/4]"}}},
       {},
       {{-2, -1, 4, 4}, {-2, 5, 2, 2}, {3, -9, 3, 3}, {3, -4, 1, 1}}},
      {"the lists of 180 share the flag of -180",
       {{{180, 180}, {"[2/2]"}}, {{-180, -180}, {"[1/1]"}}},
       {},
       {{-180, -180, 1, 1}, {180, 180, 2, 2}}},
  };
  for (const LinkCase& c : cases) {
    // Clear keeps the old links, so the exact match below also shows that each rebuild replaces
    // the whole table.
    map->Clear();
    for (const auto& [at, lines] : c.portals) {
      map->SetPortal(at.first, at.second, true);
      map->SetLines(at.first, at.second, lines);
    }
    for (const auto& at : c.plainLocations) map->AddLine(at.first, at.second, "[1/2]");
    map->BuildPortalLinks();
    EXPECT_EQ(map->PortalLinks(), c.links) << c.name;
  }
}

// ToX keeps 2499 as written, while ToWorldX folds it by 7 times 360 to -21.
TEST_F(TMapTest, LinkTableGrowsPastAThousand) {
  map->SetPortal(0, 0, true);
  for (int i = 0; i < 2500; ++i) map->AddLine(0, 0, "[" + std::to_string(i) + "/1]");
  map->BuildPortalLinks();
  ASSERT_EQ(map->PortalLinks().size(), 2500u);
  EXPECT_EQ(map->PortalLinks().back().ToX, 2499);
  EXPECT_EQ(map->PortalLinks().back().ToWorldX(), 2499 - 7 * 360);
}

TEST_F(TMapTest, LinkTableDropsRepeatsAmongManyGroups) {
  // Enough groups on one location that repeats are no longer sought one by one.
  map->SetPortal(4, 4, true);
  std::string line;
  // Groups [0/0] to [59/0] come first, then 40 repeats; the next line repeats two more and adds
  // [60/0], so 61 links remain, one for each x from 0 to 60.
  for (int i = 0; i < 100; ++i) line += "[" + std::to_string(i % 60) + "/0]";
  map->AddLine(4, 4, line);
  map->AddLine(4, 4, "[5/0] [59/0] [60/0]");
  map->BuildPortalLinks();
  ASSERT_EQ(map->PortalLinks().size(), 61u);
  for (int i = 0; i <= 60; ++i) EXPECT_EQ(map->PortalLinks()[i], (TPortalLink{4, 4, i, 0}));
}

}  // namespace
}  // namespace vr

namespace vr {
namespace {

// Brackets that never form a group must not make the rebuild quadratic: this
// line used to take minutes.
TEST(PortalLinksTest, LongLineOfStrayBracketsIsOnePass) {
  auto map = std::make_unique<TMap>();
  map->SetPortal(0, 0, true);
  // Two million stray closing brackets come before a group; on the next line an unclosed group is
  // followed by them, and the first of them closes [3/4, so both groups are found.
  map->AddLine(0, 0, std::string(2'000'000, ']') + "[1/2]");
  map->AddLine(0, 0, "[3/4" + std::string(2'000'000, ']'));
  map->BuildPortalLinks();
  EXPECT_EQ(map->PortalLinks(), (std::vector<TPortalLink>{{0, 0, 1, 2}, {0, 0, 3, 4}}));
}

// Replaced lines stay in memory until the lines are compacted; then only
// what the lists hold is kept, each list as it was.
TEST(TMapLinesTest, CompactingKeepsEveryListAndLetsGoOfReplacedText) {
  // Runs once plain and once with a line holding a zero byte, which must survive compacting whole.
  for (const bool zeroByte : {false, true}) {
    TMap m;
    const std::string big(1000, 'q');
    // 37 locations of row 180 have their list replaced 50 times with a 1000-byte line each time,
    // so most bytes in use belong to replaced lists, and compacting must bring them under a
    // twentieth.
    for (int round = 0; round < 50; ++round)
      for (int x = -180; x <= 180; x += 10) m.SetLines(x, 180, {big, "r" + std::to_string(round)});
    // SetLines keeps empty lines; KeepLines with 0 empties a list, and with 2 keeps its first two
    // lines.
    m.SetLines(3, 3, {"", "b", ""});
    m.SetLines(4, 4, {"gone"});
    m.KeepLines(4, 4, 0);
    m.SetLines(5, 5, {"a", "b", "c"});
    m.KeepLines(5, 5, 2);
    if (zeroByte) m.AddLine(6, 6, std::string_view("a\0b", 3));
    const size_t before = m.LineBytesInUse();
    m.CompactLines();
    EXPECT_LT(m.LineBytesInUse() * 20, before) << zeroByte;
    for (int x = -180; x <= 180; x += 10)
      EXPECT_EQ(m.Lines(x, 180), (Texts{big, "r49"})) << x;
    EXPECT_EQ(m.Lines(3, 3), (Texts{"", "b", ""}));
    EXPECT_TRUE(m.Lines(4, 4).empty());
    EXPECT_EQ(m.Lines(5, 5), (Texts{"a", "b"}));
    if (zeroByte) {
      EXPECT_EQ(m.Lines(6, 6), (Texts{std::string_view("a\0b", 3)}));
    }
    m.AddLine(5, 5, "d");  // a compacted list still takes more
    EXPECT_EQ(m.Lines(5, 5), (Texts{"a", "b", "d"}));
  }
}

}  // namespace
}  // namespace vr
