#pragma once
#include <string>

#include "core/base/FileLayer.h"
#include "core/formats/TMapLoadResult.h"
#include "core/map/TMap.h"

namespace vr {

// Lays the game's own map text file `name` over the map: blocks of lines,
// each started by a header "#BEGIN X Y". A number that cannot be read stops
// the import at its line with the message; what came before stays applied.
// The map is Unsaved once anything was applied: no map file holds it.
TMapLoadResult ImportGameMap(TMap& map, const std::string& name,
                             TFileSystem& fs = LocalFileSystem());

}  // namespace vr
