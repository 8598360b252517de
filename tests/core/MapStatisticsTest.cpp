/*
 * Checks CountMapStatistics against a table of small maps. Each case fills a fresh TMap through
 * its own function and compares the whole TMapStatistics value with the expected one, where {}
 * means every count is zero. The cases show that only explored locations with a terrain other than
 * 0 are counted, and that the two spellings of the seam reach the same location.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/rules/MapStatistics.h"

namespace vr {
namespace {

// A location counts only once it is explored and has a terrain other than 0, so this helper clears
// the unexplored flag as well as setting the terrain.
void Explore(TMap& m, int x, int y, int terrain) {
  m.SetUnexplored(x, y, false);
  m.SetTerrain(x, y, terrain);
}

TEST(MapStatistics, Counts) {
  struct Case {
    const char* name;
    std::function<void(TMap&)> fill;
    TMapStatistics counts;
  };
  const Case cases[] = {
      {"empty map", [](TMap&) {}, {}},
      {"rocks with a road", [](TMap& m) { Explore(m, 3, 4, 1); m.SetRoad(3, 4, true); },
       {1, 0, 1, 0, 0}},
      {"the same on terrain 0 counts nowhere",
       [](TMap& m) { Explore(m, 3, 4, 0); m.SetRoad(3, 4, true); m.SetMine(3, 4, true); },
       {}},
      {"unexplored keeps its flags but counts nowhere",
       [](TMap& m) {
         // The flags are set while the location is explored; the unexplored flag is set again
         // last, so the flags stay but nothing is counted.
         Explore(m, 3, 4, 2);
         m.SetBuildings(3, 4, true);
         m.SetPortal(3, 4, true);
         m.SetUnexplored(3, 4, true);
       },
       {}},
      {"every flag",
       [](TMap& m) {
         Explore(m, -7, 9, 3);
         m.SetBuildings(-7, 9, true);
         m.SetRoad(-7, 9, true);
         m.SetMine(-7, 9, true);
         m.SetPortal(-7, 9, true);
         m.SetDome(-7, 9, true);
       },
       {1, 1, 1, 1, 1}},
      {"X = -180 and X = 180 are one location",
       [](TMap& m) { Explore(m, -180, 5, 2); m.SetMine(180, 5, true); Explore(m, 0, -180, 1); },
       {2, 0, 0, 1, 0}},
      {"the whole world",
       [](TMap& m) {
         // Every X and Y from kMinCoord to kMaxCoord is explored with terrain 1 or 2 (1 + (x &
         // 1)), never 0, so all 360 * 360 locations count.
         for (int x = kMinCoord; x <= kMaxCoord; ++x)
           for (int y = kMinCoord; y <= kMaxCoord; ++y) Explore(m, x, y, 1 + (x & 1));
         m.SetPortal(180, 180, true);
       },
       {360 * 360, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh map, so no flag can carry over from an earlier case.
    TMap map;
    c.fill(map);
    EXPECT_EQ(CountMapStatistics(map), c.counts) << c.name;
  }
}

}  // namespace
}  // namespace vr
