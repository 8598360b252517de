// Fuzz target: TMap::LoadFromFile on its own, into one map cleared before
// every input as the load command clears it, with only the checks that cost
// little next to the load: the result, the description lists and the portal
// links. Many times faster than map_load's round trip, so that a run reaches
// the reader's corners.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TMemoryFileSystem.h"
#include "core/map/TMap.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMap* const map = new TMap;
  map->Clear();

  TMemoryFileSystem fs;
  // Short reads make lines and records cross refills; whole reads let the
  // reader take its quick path for the usual records.
  fs.ReadChunk = size % 2 ? 61 : 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  fs.Put("in.rqm", input);

  std::string fileName = "unchanged";
  const TLoadResult r = map->LoadFromFile("in.rqm", fileName, fs);
  VR_CHECK(r.opened);

  const bool magic = size >= 3 && input.compare(0, 3, "RQM") == 0;
  const bool game = size >= 3 && input.compare(0, 3, "#BE") == 0;
  if (size >= 3 && !magic && !game) {
    // Only the message; the links are not rebuilt and belong to the input
    // before, which Clear leaves them to.
    VR_CHECK(!r.message.empty());
    VR_CHECK(fileName == "unchanged");
    VR_CHECK(!map->Modified);
    return 0;
  }
  const int version = size >= 4 ? static_cast<unsigned char>(input[3]) : -1;
  if (!game) {
    VR_CHECK(fileName == "in.rqm");
    VR_CHECK(!map->Modified);
    if (version < 0) VR_CHECK(!r.message.empty());
    if (version > 1) VR_CHECK(r.message.empty());
  }
  // A map file's lines come from 0-terminated text, an import drops 0 bytes.
  fuzz::CheckLines(*map, [](std::string_view line) {
    VR_CHECK(line.find('\0') == line.npos);
  });
  fuzz::CheckLinks(*map);
  // A link is written "[X/Y]": without a "[" in the input there is none.
  if (input.find('[') == input.npos) {
    VR_CHECK(map->PortalLinks().empty());
  } else if (!game && version == 1) {
    // A version-1 load into a map without lines gathers the links while it
    // reads (every other load walks the map for them after): they must be
    // those that the walk finds.
    const std::vector<TPortalLink> read = map->PortalLinks();
    map->BuildPortalLinks();
    VR_CHECK(map->PortalLinks() == read);
  }
  return 0;
}
