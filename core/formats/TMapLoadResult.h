#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/base/FileLayer.h"
#include "core/map/TMap.h"

namespace vr {

// What a load of a map file or a game map text file did to the map.
struct TMapLoadResult : TLoadResult {
  // The file the map now is, to become the current map file's name: set
  // when a map file of the own format was read to its end (a later version
  // counts, for an overlay load, which takes nothing of it). Nothing for an
  // import, or a file that could not be read.
  std::optional<std::string> MapFile;
  // The map now holds what no file does: an import applied something, or an
  // overlay load failed part-way and keeps what it read.
  bool Unsaved = false;
};

// A whole-map load: the map read, or nothing.
struct TWholeMapLoadResult : TMapLoadResult {
  // A fresh map, when the file was taken in (recognised); nothing else
  // changed anywhere.
  std::unique_ptr<TMap> Map;
};

// What a save did.
struct TMapSaveResult : TSaveResult {
  // The name written, to become the current map file's; empty unless saved.
  std::string MapFile;
};

}  // namespace vr
