#pragma once
#include <string>
#include <vector>

#include "core/base/FileLayer.h"
#include "core/map/TMap.h"

namespace vr {

// How the files' locations meet the map's.
enum class TMergeMode {
  Overlay,  // a location a file stores replaces the map's
  Fill,     // only where the map has the location unexplored: what I know stays
};

struct TMergeResult {
  std::vector<TLoadResult> Loads;  // one per file read or tried, in order
  int Files = 0;                   // files taken in, whole or in part
  int Locations = 0;               // locations of the world whose attributes changed
  int Lines = 0;                   // description lines added
};

// Lays map files (and game map text files) over the map in the order given.
// Description lines are added without duplicates everywhere, in both modes.
// Stops at a file that cannot be opened or read; what came before stays.
// The map's file name is not the merge's business: the map stays the file
// it came from.
TMergeResult MergeFiles(TMap& map, const std::vector<std::string>& files, TMergeMode mode,
                        TFileSystem& fs = LocalFileSystem());

}  // namespace vr
