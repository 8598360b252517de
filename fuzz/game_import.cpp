// Fuzz target: ImportGameMap, the game's map text files, followed by a
// save of the imported map and a load of it.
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
  static TMap* const a = new TMap;
  static TMap* const b = new TMap;
  a->Clear();
  b->Clear();

  TMemoryFileSystem fs;
  fs.ReadChunk = 61;
  fs.Chunk = 4093;
  fs.Put("in.txt", std::string(reinterpret_cast<const char*>(data), size));

  const TMapLoadResult r = ImportGameMap(*a, "in.txt", fs);
  VR_CHECK(r.Opened);
  // Nothing applied leaves the map as it was; anything applied leaves it
  // unlike any file.
  VR_CHECK(r.Unsaved == !fuzz::IsEmpty(*a));
  // Description lines are trimmed text of at most 999 bytes.
  fuzz::ForEachCell([&](int x, int y) {
    for (const std::string_view line : a->Lines(x, y)) {
      VR_CHECK(line.size() <= 999);
      VR_CHECK(Trim(line).size() == line.size());
    }
  });

  fuzz::SaveReloadOverlay(*a, *b, fs, /*onlyExplored=*/true, [&](TMap& m) {
    const TLoadResult again = ImportGameMap(m, "in.txt", fs);
    VR_CHECK(again.Opened);
    VR_CHECK(again.Message == r.Message);
  });
  return 0;
}
