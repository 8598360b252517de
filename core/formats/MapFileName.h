#pragma once
#include <string>
#include <string_view>

namespace vr {

inline constexpr std::string_view kMapFileExtension = ".rqm";

// The map of a working folder until config.cfg names another.
std::string DefaultMapFile(const std::string& folder);

// The name a map is saved under: the chosen one, with ".rqm" appended unless
// the file's own name holds ".rqm" anywhere (in this case; ".RQM" does not
// count). The folders it lies in do not count either.
std::string MapSaveName(std::string chosen);

}  // namespace vr
