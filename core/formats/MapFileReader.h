#pragma once
#include <string>

#include "core/base/FileLayer.h"
#include "core/formats/TMapLoadResult.h"
#include "core/map/TMap.h"

namespace vr {

// The two ways a map file is read. A file that begins with "#BE" is a game
// map text file and goes to ImportGameMap; any other that is no map file of
// a known format is refused with a message.

// Lays the file over the map (the merge of files, and its fill): a location
// the file stores replaces the map's, and its lines join the location's
// without repeats. A file that fails to read part-way (not at its end)
// stays merged as far as it was read, and the map is then Unsaved; one
// too short for its header is taken for a cut-off map file.
TMapLoadResult OverlayMapFile(TMap& map, const std::string& name,
                              TFileSystem& fs = LocalFileSystem());

// A whole map from the file, in a fresh map (the load command). A file that
// cannot be opened or read, is shorter than its header, of no known format
// or of a later version gives no map; one that ends early gives what it
// holds.
TWholeMapLoadResult ReadWholeMap(const std::string& name, TFileSystem& fs = LocalFileSystem());

}  // namespace vr
