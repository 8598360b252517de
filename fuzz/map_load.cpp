// Fuzz target: OverlayMapFile, the own map format (and, for files that
// begin with "#BE", the hand-over to the game import), followed by what a user
// does next: save the map and load it again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TMemoryFileSystem.h"
#include "core/formats/MapFileReader.h"
#include "core/map/TMap.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two maps for the whole run: building one costs more than a small load.
  static TMap* const a = new TMap;
  static TMap* const b = new TMap;
  a->Clear();
  b->Clear();

  TMemoryFileSystem fs;
  // Short reads make lines and records cross refills; whole reads let the
  // reader take its quick path for the usual records. The input's length
  // picks one, so that both see every kind of input.
  fs.ReadChunk = size % 2 ? 61 : 0;
  fs.Chunk = 4093;    // the writer drains many times
  const std::string input(reinterpret_cast<const char*>(data), size);
  fs.Put("in.rqm", input);

  const TMapLoadResult r = OverlayMapFile(*a, "in.rqm", fs);
  VR_CHECK(r.Opened);

  // A file of fewer than four bytes is a cut-off file, whatever they are.
  const bool magic = size >= 4 && input.compare(0, 3, "RQM") == 0;
  const bool game = size >= 4 && input.compare(0, 3, "#BE") == 0;
  if (size >= 4 && !magic && !game) {
    // Unrecognised format: only the message, the map is untouched.
    VR_CHECK(!r.Message.empty());
    VR_CHECK(!r.MapFile);
    VR_CHECK(!r.Unsaved);
    VR_CHECK(fuzz::IsEmpty(*a));
    return 0;
  }
  bool onlyExplored = false;
  if (game) {
    VR_CHECK(!r.MapFile);  // an import does not name the map file
    VR_CHECK(r.Unsaved == !fuzz::IsEmpty(*a));
  } else {
    VR_CHECK(r.MapFile == "in.rqm");
    VR_CHECK(!r.Unsaved);
    // Fewer than four bytes or a later version: nothing is read.
    const int version = size >= 4 ? static_cast<unsigned char>(input[3]) : -1;
    if (version < 0 || version > 1) VR_CHECK(fuzz::IsEmpty(*a));
    if (version < 0) VR_CHECK(!r.Message.empty());
    if (version > 1) VR_CHECK(r.Message.empty());
    // Version 1 stores explored cells only.
    if (version == 1) onlyExplored = true;
  }

  fuzz::SaveReloadOverlay(*a, *b, fs, onlyExplored, [&](TMap& m) {
    const TLoadResult again = OverlayMapFile(m, "in.rqm", fs);
    VR_CHECK(again.Opened);
    VR_CHECK(again.Message == r.Message);
  });
  return 0;
}
