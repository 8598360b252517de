#pragma once
#include <string>

#include "core/base/FileLayer.h"
#include "core/formats/TMapLoadResult.h"
#include "core/map/TMap.h"

namespace vr {

// Writes the map to `name` in the own map file format. The file is replaced
// only when all of it was written; the one it replaces is kept as the
// previous file. A map the format cannot hold (a location with more than
// 32767 lines, a line with a 0 byte) is not saved, with the reason.
TMapSaveResult SaveMapFile(const TMap& map, const std::string& name,
                           TFileSystem& fs = LocalFileSystem());

}  // namespace vr
