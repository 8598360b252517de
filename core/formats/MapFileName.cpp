/*
 * Builds map file names: the default one in a folder, and the save name, which gets .rqm unless
 * its last path part holds it.
 */
#include "core/formats/MapFileName.h"

namespace vr {

std::string DefaultMapFile(const std::string& folder) {
  return folder + "/map" + std::string(kMapFileExtension);
}

std::string MapSaveName(std::string chosen) {
  const size_t slash = chosen.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // "a.rqm/b" becomes "a.rqm/b.rqm"; "b.rqm.old" stays as it is.
  if (chosen.find(kMapFileExtension, nameStart) == std::string::npos) chosen += kMapFileExtension;
  return chosen;
}

}  // namespace vr
