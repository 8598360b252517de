/*
 * Turns typed coordinates, arrow keys, wheel turns, drags and context-menu captions into moves of
 * the current location and the view. The functions change a TViewState or return plain values, and
 * the caller does the redraws. Typed and stepped positions are clamped at the world's edge, while
 * drags wrap the view centre and minimap origin through WrapCoord.
 */
#include "core/rules/Navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/Text.h"
#include "core/map/Coords.h"

namespace vr {

// The range is kMinFolded..kMaxCoord, so 500 gives kMaxCoord.
int ClampCoordinate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, kMinFolded, kMaxCoord));
}

std::optional<std::pair<int, int>> ReadCoordinateBoxes(std::string_view ex, std::string_view ey,
                                                       int currentX, int currentY) {
  // A lone sign is a number still being typed, so nothing moves yet.
  const auto pending = [](std::string_view s) { return s.empty() || s == "-" || s == "+"; };
  if (pending(ex) || pending(ey)) return std::nullopt;
  int32_t x = currentX, y = currentY;
  // The reset does not depend on what ParseInt32 leaves in x after a failure.
  if (!ParseInt32(ex, x)) x = currentX;
  if (!ParseInt32(ey, y)) y = currentY;
  return std::make_pair(ClampCoordinate(x), ClampCoordinate(y));
}

void GoToLocation(TViewState& view, int x, int y) {
  view.CurrentX = x;
  view.CurrentY = y;
  view.ViewCenterX = x;
  view.ViewCenterY = y;
  // Integer division rounds toward zero: 37 gives 20, and -37 gives -20.
  view.MiniOriginX = (x / 20) * 20;
  view.MiniOriginY = (y / 20) * 20;
}

int ArrowKey(TViewState& view, TArrowKey key, int halfCols, int halfRows) {
  int64_t x = view.CurrentX, y = view.CurrentY;
  switch (key) {
    case TArrowKey::Left: --x; break;
    case TArrowKey::Up: --y; break;
    case TArrowKey::Right: ++x; break;
    case TArrowKey::Down: ++y; break;
  }
  // The current location may come within one row or column of the top or left half-extent, and
  // within two of the bottom or right. With centre 0 and halfCols 10, X stays free in -9..8.
  const int64_t minX = int64_t{view.ViewCenterX} - halfCols + 1;
  const int64_t maxX = int64_t{view.ViewCenterX} + halfCols - 2;
  const int64_t minY = int64_t{view.ViewCenterY} - halfRows + 1;
  const int64_t maxY = int64_t{view.ViewCenterY} + halfRows - 2;
  // Clamping follows the bounds, so a key pressed at the world's edge leaves the location where it
  // is.
  view.CurrentX = ClampCoordinate(x);
  view.CurrentY = ClampCoordinate(y);
  // The centre steps without wrapping; it only ever follows a current
  // location that is clamped to the world, so it stays near it.
  int moves = 0;
  // Each axis moves the centre at most one step per key. A centre already out of range on the
  // other axis, for example after a resize, can add a second move.
  if (view.CurrentX < minX) --view.ViewCenterX, ++moves;
  if (view.CurrentX > maxX) ++view.ViewCenterX, ++moves;
  if (view.CurrentY < minY) --view.ViewCenterY, ++moves;
  if (view.CurrentY > maxY) ++view.ViewCenterY, ++moves;
  return moves;
}

int TakeWheelNotches(int& pending, int angle) {
  // int64 keeps the sum from overflowing. Division truncates toward zero, so the rest keeps the
  // sum's sign: pending 100 with angle 50 gives 1 notch and 30 left, and -100 with -50 gives -1
  // and -30.
  const int64_t sum = int64_t{pending} + angle;
  const int64_t notches = sum / kWheelNotch;
  pending = static_cast<int>(sum - notches * kWheelNotch);
  return static_cast<int>(notches);
}

bool DragMap(TViewState& view, int releasedX, int releasedY) {
  const int64_t dx = int64_t{releasedX} - view.CurrentX;
  const int64_t dy = int64_t{releasedY} - view.CurrentY;
  // A move is a click only when both axes stay under the threshold: (1, 1) is a click, (2, 0) is a
  // drag.
  if (std::llabs(dx) < kMapDragThreshold && std::llabs(dy) < kMapDragThreshold) return false;
  // Subtracting the offset moves the view opposite to the pointer, and WrapCoord folds the result
  // back into the world.
  view.ViewCenterX = WrapCoord(view.ViewCenterX - dx);
  view.ViewCenterY = WrapCoord(view.ViewCenterY - dy);
  return true;
}

bool DragMinimap(TViewState& view, int releasedX, int releasedY) {
  const int64_t dx = int64_t{releasedX} - view.CurrentX;
  const int64_t dy = int64_t{releasedY} - view.CurrentY;
  if (std::llabs(dx) < kMinimapDragThreshold && std::llabs(dy) < kMinimapDragThreshold)
    return false;
  view.MiniOriginX = WrapCoord(view.MiniOriginX - dx);
  view.MiniOriginY = WrapCoord(view.MiniOriginY - dy);
  return true;
}

std::string FormatDistance(int x, int y) {
  // Squaring in double avoids int overflow; 3, 4 gives "5".
  const double d = std::sqrt(double(x) * x + double(y) * y);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

std::optional<std::pair<std::string, std::string>> SplitLocationCaption(std::string_view caption) {
  const size_t open = caption.find('[');
  const size_t slash = caption.find('/');
  const size_t close = caption.find(']');
  // The three marks must come in the order [ / ]. "Go [12/-5]" gives "12" and "-5", while "a/b
  // [c]" gives nothing because its first slash comes before the bracket.
  if (open == caption.npos || slash == caption.npos || close == caption.npos || slash < open ||
      close < slash)
    return std::nullopt;
  return std::make_pair(std::string(caption.substr(open + 1, slash - open - 1)),
                        std::string(caption.substr(slash + 1, close - slash - 1)));
}

void ReadRouteDestination(std::string_view caption, int32_t& toX, int32_t& toY) {
  const auto parts = SplitLocationCaption(caption);
  if (parts && ParseInt32(parts->first, toX)) ParseInt32(parts->second, toY);
}

std::vector<TPortalLink> PortalJumps(const TMap& map, int x, int y) {
  std::vector<TPortalLink> jumps;
  // A location whose portal flag is cleared offers no jumps, even while the link table still lists
  // it.
  if (!map.HasPortal(x, y)) return jumps;
  for (const TPortalLink& link : map.PortalLinks()) {
    if (link.FromX == x && link.FromY == y) {
      jumps.push_back({link.FromX, link.FromY, link.ToWorldX(), link.ToWorldY()});
      // Further links from the same source are dropped once five have been taken.
      if (jumps.size() == kMaxPortalJumps) break;
    }
  }
  return jumps;
}

}  // namespace vr
