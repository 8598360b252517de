#pragma once
#include <string>

namespace vr {

// The name a map is saved under: the chosen one, with ".rqm" appended unless
// the file's own name holds ".rqm" anywhere (in this case; ".RQM" does not
// count). The folders it lies in do not count either.
std::string MapSaveName(std::string chosen);

}  // namespace vr
