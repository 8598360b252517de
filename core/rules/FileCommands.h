#pragma once
#include <optional>
#include <string>

#include "core/base/Text.h"

namespace vr {

// The name a map is saved under: the chosen one, with ".rqm" appended unless
// the file's own name holds ".rqm" anywhere (in this case; ".RQM" does not
// count). The folders it lies in do not count either.
std::string MapSaveName(std::string chosen);

// config.cfg keeps the current map file on one line: a path with a line
// break in it cannot be kept, and the next start would look for another
// file. The message to refuse such a path with, or nothing.
std::optional<Utf8> MapPathProblem(const std::string& path);

}  // namespace vr
