/*
 * Adds ".rqm" to a chosen name whose part after the last '/' lacks it.
 */
#include "core/formats/MapSaveName.h"

namespace vr {

std::string MapSaveName(std::string chosen) {
  const size_t slash = chosen.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (chosen.find(".rqm", nameStart) == std::string::npos) chosen += ".rqm";
  return chosen;
}

}  // namespace vr
