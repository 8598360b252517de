#pragma once
#include <cstdint>

// The world is 361 x 361 locations, -180..180 in both axes, and wraps: two
// coordinates that differ by 360 name the same location.
namespace vr {

inline constexpr int kMinCoord = -180;
inline constexpr int kMaxCoord = 180;
inline constexpr int kSide = 361;
inline constexpr int kWorld = 360;  // the period of the wrap
inline constexpr int kCells = kSide * kSide;

// Repeated addition of 360 would take millions of steps for values read from a
// damaged file, so the same result is reached with one remainder. Inline:
// every attribute access of the map folds its coordinates.

// Normalises into -179..180; used by the view, the mouse handling and the route.
inline constexpr int WrapCoord(int64_t v) {
  int64_t r = (v + 179) % 360;  // -179 maps to 0
  if (r < 0) r += 360;
  return static_cast<int>(r - 179);
}
// Normalises into -180..179; used only by the attribute operations of TMap.
inline constexpr int WrapIndex(int64_t v) {
  int64_t r = (v + 180) % 360;
  if (r < 0) r += 360;
  return static_cast<int>(r - 180);
}

inline constexpr bool InWorld(int64_t v) { return v >= kMinCoord && v <= kMaxCoord; }

// Plane cell number of an in-range index pair; X is the outer index.
inline constexpr int CellIndex(int x, int y) { return (x + 180) * kSide + (y + 180); }

}  // namespace vr
