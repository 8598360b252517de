#pragma once
#include <cstdint>

// The world is 361 x 361 locations, -180..180 in both axes, and wraps: two
// coordinates that differ by 360 name the same location.
namespace vr {

inline constexpr int kMinCoord = -180;
inline constexpr int kMaxCoord = 180;
inline constexpr int kSide = kMaxCoord - kMinCoord + 1;
inline constexpr int kCells = kSide * kSide;
// The distinct locations along an axis: -180 and 180 are one.
inline constexpr int kWorld = kSide - 1;
// The lowest coordinate the view, the mouse and the route fold into:
// WrapCoord gives kMinFolded..kMaxCoord.
inline constexpr int kMinFolded = kMinCoord + 1;

// Repeated addition of 360 would take millions of steps for values read from a
// damaged file, so the same result is reached with one remainder. Inline:
// every attribute access of the map folds its coordinates.

// Normalises into -179..180; used by the view, the mouse handling and the route.
inline constexpr int WrapCoord(int64_t v) {
  int64_t r = (v - kMinFolded) % kWorld;
  if (r < 0) r += kWorld;
  return static_cast<int>(r + kMinFolded);
}
// Normalises into -180..179; used only by the attribute operations of TMap.
inline constexpr int WrapIndex(int64_t v) {
  int64_t r = (v - kMinCoord) % kWorld;
  if (r < 0) r += kWorld;
  return static_cast<int>(r + kMinCoord);
}

inline constexpr bool InWorld(int64_t v) { return v >= kMinCoord && v <= kMaxCoord; }

// Plane cell number of an in-range index pair; X is the outer index.
inline constexpr int CellIndex(int x, int y) { return (x - kMinCoord) * kSide + (y - kMinCoord); }

}  // namespace vr
