#pragma once
#include <string>

namespace vr {

// The name a map is saved under: the chosen one, with ".rqm" appended unless
// it holds ".rqm" anywhere (in this case; ".RQM" does not count).
std::string MapSaveName(std::string chosen);

}  // namespace vr
