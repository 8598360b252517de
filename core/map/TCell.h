#pragma once
#include <cstdint>

#include "core/map/CellLayout.h"

namespace vr {

// The attributes of one location, as its three bytes hold them. Read from the
// map with a single fold of the coordinates instead of one per getter: the
// main map reads a dozen per cell, for tens of thousands of cells per paint.
struct TCell {
  uint8_t Ground = 0, Second = 0, Third = 0;

  bool IsUnexplored() const { return !(Ground & cell::kExplored); }
  bool HasRoad() const { return Ground & cell::kRoad; }
  bool HasBuildings() const { return Ground & cell::kBuildings; }
  bool HasDome() const { return Ground & cell::kDome; }
  bool HasMine() const { return Ground & cell::kMine; }
  bool HasPortal() const { return Ground & cell::kPortal; }
  unsigned Terrain() const { return cell::kTerrain.Get(Ground); }
  unsigned Mark() const { return cell::kMark.Get(Second); }
  unsigned Radiation() const { return cell::kRadiation.Get(Second); }
  unsigned Danger() const { return cell::kDanger.Get(Third); }
  unsigned Monsters() const { return cell::kMonsters.Get(Third); }
};

}  // namespace vr
