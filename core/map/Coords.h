#pragma once
#include <cstdint>

// The world is 361 x 361 locations, -180..180 in both axes, and wraps: two
// coordinates that differ by 360 name the same location.
namespace vr {

inline constexpr int kMinCoord = -180;
inline constexpr int kMaxCoord = 180;
inline constexpr int kSide = 361;
inline constexpr int kCells = kSide * kSide;

// Normalises into -179..180; used by the view, the mouse handling and the route.
int WrapCoord(int64_t v);
// Normalises into -180..179; used only by the attribute operations of TMap.
int WrapIndex(int64_t v);

inline constexpr bool InWorld(int64_t v) { return v >= kMinCoord && v <= kMaxCoord; }

// Plane cell number of an in-range index pair; X is the outer index.
inline constexpr int CellIndex(int x, int y) { return (x + 180) * kSide + (y + 180); }

}  // namespace vr
