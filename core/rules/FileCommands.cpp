/*
 * Rules for the map file's path when saving: the name it is saved under, and whether config.cfg
 * can keep it.
 */
#include "core/rules/FileCommands.h"

namespace vr {

std::string MapSaveName(std::string chosen) {
  const size_t slash = chosen.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Searching from nameStart ignores folder names, so "x.rqm/a" becomes "x.rqm/a.rqm".
  if (chosen.find(".rqm", nameStart) == std::string::npos) chosen += ".rqm";
  return chosen;
}

std::optional<Utf8> MapPathProblem(const std::string& path) {
  if (path.find_first_of("\r\n") == std::string::npos) return std::nullopt;
  return u8"Путь к файлу карты не может содержать перевод строки: " + PathToUtf8(path);
}

}  // namespace vr
