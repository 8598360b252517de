/*
 * Counts the information window's figures in one pass over the world.
 */
#include "core/rules/MapStatistics.h"

namespace vr {

TMapStatistics CountMapStatistics(const TMap& map) {
  TMapStatistics s;
  // Starting one past kMinCoord visits each location of the wrapping world once.
  for (int x = kMinCoord + 1; x <= kMaxCoord; ++x) {
    for (int y = kMinCoord + 1; y <= kMaxCoord; ++y) {
      // The skip applies to every figure, so a mine on terrain 0 adds nothing.
      if (map.IsUnexplored(x, y) || map.GetTerrain(x, y) == 0) continue;
      ++s.Explored;
      s.Buildings += map.HasBuildings(x, y);
      s.Roads += map.HasRoad(x, y);
      s.Mines += map.HasMine(x, y);
      s.Portals += map.HasPortal(x, y);
    }
  }
  return s;
}

}  // namespace vr
