#pragma once
// The full map of the benchmarks: every location explored, three description
// lines of about 40 bytes on every cell (a file of about 15 MB).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/formats/MapFileReader.h"
#include "core/map/TMap.h"

namespace vr::bench {

inline uint32_t Mix(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x + 1000) * 2654435761u ^ static_cast<uint32_t>(y + 1000) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// Every location explored with varied attributes (the attribute operations
// reach the 360 x 360 locations of the wrapping world), and three description
// lines of about 40 bytes on every one of the 361 x 361 cells of the plane.
inline void FillFullMap(TMap& m) {
  static const char* const kNotes[] = {"ruins, two mutants seen near the road",
                                       "abandoned shop, nothing left inside",
                                       "quiet place, good for a night's rest",
                                       "radiation spot in the north-west part"};
  char buf[96];
  for (int y = kMinCoord; y <= kMaxCoord; ++y) {
    for (int x = kMinCoord; x <= kMaxCoord; ++x) {
      const uint32_t h = Mix(x, y);
      m.SetUnexplored(x, y, false);
      m.SetTerrain(x, y, static_cast<int>(h & 3));
      m.SetRoad(x, y, h & 4);
      m.SetDome(x, y, (h & 0x18) == 0x18);
      m.SetMine(x, y, (h & 0x60) == 0x60);
      const bool portal = (h >> 7) % 16 == 0;
      m.SetPortal(x, y, portal);
      m.SetBuildings(x, y, h & 0x800);
      m.SetRadiation(x, y, static_cast<int>((h >> 12) & 63));
      m.SetMark(x, y, static_cast<int>((h >> 18) & 3));
      m.SetMonsters(x, y, static_cast<int>((h >> 20) & 15));
      m.SetDanger(x, y, static_cast<int>((h >> 24) & 15));
      std::snprintf(buf, sizeof buf, "Location %d/%d: %s", x, y, kNotes[h % 4]);
      m.AddLine(x, y, std::string_view(buf).substr(0, 40));
      if (portal)
        std::snprintf(buf, sizeof buf, "teleport to [%d/%d], costs 100 gold", -y, x);
      else
        std::snprintf(buf, sizeof buf, "seen on day %u by the scouting party", h % 997);
      m.AddLine(x, y, std::string_view(buf).substr(0, 40));
      std::snprintf(buf, sizeof buf, "danger %u, monsters %u, radiation %u ok", (h >> 24) & 15,
                    (h >> 20) & 15, (h >> 12) & 63);
      m.AddLine(x, y, std::string_view(buf).substr(0, 40));
    }
  }
  m.BuildPortalLinks();
}

// A whole map from `path` in place of `map`, as the load command takes it.
inline TLoadResult LoadWholeMapInPlace(TMap& map, const std::string& path) {
  TWholeMapLoadResult r = ReadWholeMap(path);
  if (r.Map) map.Swap(*r.Map);
  return r;
}

}  // namespace vr::bench
