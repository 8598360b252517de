#include "core/rules/FileCommands.h"

namespace vr {

std::string MapSaveName(std::string chosen) {
  if (chosen.find(".rqm") == std::string::npos) chosen += ".rqm";
  return chosen;
}

}  // namespace vr
