// Fuzz target: OverlayMapFile on its own, into one map reused and cleared
// before every input, so that the reader meets a map without lines as the
// whole-map load's fresh one (and for every other input a second load of the
// same file over it, as the merge command loads), with
// only the checks that cost little next to the load: the result, the
// description lists and the portal links. Many times faster than
// map_load's round trip, so that a run reaches the reader's corners.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TMemoryFileSystem.h"
#include "core/formats/MapFileReader.h"
#include "core/map/TMap.h"

using namespace vr;

// A map file's lines come from 0-terminated text, an import drops 0 bytes.
static void NoZeroByte(std::string_view line) { VR_CHECK(line.find('\0') == line.npos); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMap* const map = new TMap;
  map->Clear();

  TMemoryFileSystem fs;
  // Short reads make lines and records cross refills; whole reads let the
  // reader take its quick path for the usual records. The input's length
  // picks one, and whether the file is loaded a second time, so that both
  // ways see every kind of input.
  fs.ReadChunk = size % 2 ? 61 : 0;
  const bool merge = size / 2 % 2;
  const std::string input(reinterpret_cast<const char*>(data), size);
  fs.Put("in.rqm", input);

  const TMapLoadResult r = OverlayMapFile(*map, "in.rqm", fs);
  VR_CHECK(r.Opened);

  // A file of fewer than four bytes is a cut-off file, whatever they are.
  const bool magic = size >= 4 && input.compare(0, 3, "RQM") == 0;
  const bool game = size >= 4 && input.compare(0, 3, "#BE") == 0;
  if (size >= 4 && !magic && !game) {
    // Only the message; the links are not rebuilt and belong to the input
    // before, which Clear leaves them to.
    VR_CHECK(!r.Message.empty());
    VR_CHECK(!r.MapFile);
    VR_CHECK(!r.Unsaved);
    return 0;
  }
  const int version = size >= 4 ? static_cast<unsigned char>(input[3]) : -1;
  if (!game) {
    VR_CHECK(r.MapFile == "in.rqm");
    VR_CHECK(!r.Unsaved);
    if (version < 0) VR_CHECK(!r.Message.empty());
    if (version > 1) VR_CHECK(r.Message.empty());
  }
  const size_t lineCount = fuzz::CheckLines(*map, NoZeroByte);
  // A link is written "[X/Y]": without a "[" in the input there is none.
  if (input.find('[') == input.npos) VR_CHECK(map->PortalLinks().empty());
  fuzz::CheckLinks(*map);
  if (merge) {
    // The same file over what it gave, as the merge command loads: each
    // block meets its own lines already there and adds none. A version-1
    // load into a map without lines gathers the links while it reads; this
    // one walks the map for them after, and must find the same.
    const std::vector<TPortalLink> links = map->PortalLinks();
    const TMapLoadResult r2 = OverlayMapFile(*map, "in.rqm", fs);
    VR_CHECK(r2.Opened);
    VR_CHECK(r2.Message == r.Message);
    VR_CHECK(r2.MapFile == r.MapFile);
    VR_CHECK(fuzz::CheckLines(*map, NoZeroByte) == lineCount);
    VR_CHECK(map->PortalLinks() == links);
  }
  return 0;
}
