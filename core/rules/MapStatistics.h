#pragma once
#include "core/map/TMap.h"

namespace vr {

// The figures of the information window. Only explored locations of known
// terrain count, for every figure: a road on unexplored land or on terrain
// "Прочее" is no road here.
struct TMapStatistics {
  int Explored = 0;
  int Buildings = 0;
  int Roads = 0;
  int Mines = 0;
  int Portals = 0;
  bool operator==(const TMapStatistics&) const = default;
};

// Every location of the wrapping world once.
TMapStatistics CountMapStatistics(const TMap& map);

}  // namespace vr
