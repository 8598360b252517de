#pragma once
#include <cstdint>

#include "core/map/Coords.h"
#include "core/map/TMap.h"

namespace vr {

// The attributes of one location, read with a single fold of the coordinates
// instead of one per getter: the main map reads a dozen per cell, for tens
// of thousands of cells per paint. The bits are the map's stored layout, the
// same as in its files: explored, road, buildings, dome, mine, portal and two
// terrain bits in the ground byte; mark and radiation in the second; danger
// and monsters in the third.
struct TCell {
  uint8_t Ground = 0, Second = 0, Third = 0;

  static TCell At(const TMap& map, int x, int y) {
    return AtIndex(map, WrapIndex(x), WrapIndex(y));
  }
  // For coordinates already folded with WrapIndex.
  static TCell AtIndex(const TMap& map, int ix, int iy) {
    return {map.GroundByte(ix, iy), map.SecondByte(ix, iy), map.ThirdByte(ix, iy)};
  }

  bool IsUnexplored() const { return !(Ground & 0x80); }
  bool HasRoad() const { return Ground & 0x40; }
  bool HasBuildings() const { return Ground & 0x20; }
  bool HasDome() const { return Ground & 0x10; }
  bool HasMine() const { return Ground & 0x08; }
  bool HasPortal() const { return Ground & 0x04; }
  unsigned Terrain() const { return Ground & 0x03u; }
  unsigned Mark() const { return Second >> 6; }
  unsigned Radiation() const { return Second & 0x3Fu; }
  unsigned Danger() const { return Third >> 4; }
};

}  // namespace vr
