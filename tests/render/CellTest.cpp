/*
 * Checks that the TCell view returned by TMap::Cell reports the same value as each TMap getter.
 * Fields are set over a sparse grid using a different modulus per field, so their values vary
 * independently. Coordinates are then sampled from -900 to 900, far beyond -180..180, covering
 * set, unset and out-of-world cells.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/map/TMap.h"

namespace vr {
namespace {

// The renderer reads attributes through TCell; it must agree with the map's
// own getters for every field and for coordinates outside the world.
TEST(Cell, AgreesWithTheMapGetters) {
  auto map = std::make_unique<TMap>();
  // k advances with every location, so the moduli 2, 3, 5, 7, 11 and 13 give varied flag
  // combinations.
  int k = 0;
  for (int x = -180; x <= 180; x += 7)
    for (int y = -180; y <= 180; y += 5, ++k) {
      map->SetUnexplored(x, y, k % 2);
      map->SetRoad(x, y, k % 3 == 0);
      map->SetBuildings(x, y, k % 5 == 0);
      map->SetDome(x, y, k % 7 == 0);
      map->SetMine(x, y, k % 11 == 0);
      map->SetPortal(x, y, k % 13 == 0);
      map->SetTerrain(x, y, k % 4);
      map->SetMark(x, y, k % 4);
      map->SetRadiation(x, y, k % 64);
      map->SetDanger(x, y, k % 16);
      map->SetMonsters(x, y, k % 16);
    }
  // Steps 13 and 11 share no factor with 7 and 5, so the samples hit both set and unset locations.
  for (int x = -900; x <= 900; x += 13)
    for (int y = -900; y <= 900; y += 11) {
      const TCell c = map->Cell(x, y);
      ASSERT_EQ(c.IsUnexplored(), map->IsUnexplored(x, y)) << x << "," << y;
      ASSERT_EQ(c.HasRoad(), map->HasRoad(x, y)) << x << "," << y;
      ASSERT_EQ(c.HasBuildings(), map->HasBuildings(x, y)) << x << "," << y;
      ASSERT_EQ(c.HasDome(), map->HasDome(x, y)) << x << "," << y;
      ASSERT_EQ(c.HasMine(), map->HasMine(x, y)) << x << "," << y;
      ASSERT_EQ(c.HasPortal(), map->HasPortal(x, y)) << x << "," << y;
      ASSERT_EQ(c.Terrain(), map->GetTerrain(x, y)) << x << "," << y;
      ASSERT_EQ(c.Mark(), map->GetMark(x, y)) << x << "," << y;
      ASSERT_EQ(c.Radiation(), map->GetRadiation(x, y)) << x << "," << y;
      ASSERT_EQ(c.Danger(), map->GetDanger(x, y)) << x << "," << y;
      ASSERT_EQ(c.Monsters(), map->GetMonsters(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace vr
