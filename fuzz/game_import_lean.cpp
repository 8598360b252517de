// Fuzz target: ImportGameMap on its own, into one map cleared before
// every input, with only the checks that cost little next to the import: the
// description lists and the portal links. Many times faster than
// game_import's round trip, so that a run reaches the reader's corners.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/Text.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TMemoryFileSystem.h"
#include "core/formats/GameImport.h"
#include "core/map/TMap.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMap* const map = new TMap;
  map->Clear();

  TMemoryFileSystem fs;
  fs.ReadChunk = 61;
  const std::string input(reinterpret_cast<const char*>(data), size);
  fs.Put("in.txt", input);

  const TMapLoadResult r = ImportGameMap(*map, "in.txt", fs);
  VR_CHECK(r.Opened);
  // Without a header nothing is applied.
  if (input.find("BEGIN") == input.npos) VR_CHECK(!r.Unsaved);
  if (!r.Unsaved) VR_CHECK(map->PortalLinks().empty());
  // Description lines are trimmed text of at most 999 bytes, without the 0
  // bytes a map file could not store.
  fuzz::CheckLines(*map, [](std::string_view line) {
    VR_CHECK(line.size() <= 999);
    VR_CHECK(Trim(line).size() == line.size());
    VR_CHECK(line.find('\0') == line.npos);
  });
  fuzz::CheckLinks(*map);
  return 0;
}
