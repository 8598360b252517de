#include "core/view/MinimapGeometry.h"

#include <algorithm>

namespace vr {

namespace {

// The strip column that shows `location`.
int RulerColumn(int location) {
  const int64_t p = (int64_t{location} - kMiniFirstLocation) % kWorld;
  return static_cast<int>(p < 0 ? p + kWorld : p);
}

// Moves the pair by whole turns of the world so that the first value ends in
// -60..299, then clamps both into the minimap.
void FoldFrameEdge(int64_t& a, int64_t& b) {
  int64_t r = (a + 60) % kWorld;
  if (r < 0) r += kWorld;
  const int64_t shift = (r - 60) - a;
  a += shift;
  b += shift;
  a = std::clamp<int64_t>(a, 1, kMiniSize);
  b = std::clamp<int64_t>(b, 1, kMiniSize);
}

}  // namespace

int MiniLeft(const TViewState& view) {
  return WrapCoord(int64_t{view.MiniOriginX} - kMiniOriginPixel);
}
int MiniTop(const TViewState& view) {
  return WrapCoord(int64_t{view.MiniOriginY} - kMiniOriginPixel);
}

int MiniRulerOffsetX(const TViewState& view) { return RulerColumn(MiniLeft(view)); }
int MiniRulerOffsetY(const TViewState& view) { return RulerColumn(MiniTop(view)); }

TLocation MinimapPixelToLocation(const TViewState& view, int x, int y) {
  return {WrapCoord(int64_t{x} - kMiniLeft + MiniLeft(view)),
          WrapCoord(int64_t{y} - kMiniTop + MiniTop(view))};
}

void ScrollMinimap(TViewState& view, int dx, int dy) {
  view.MiniOriginX = WrapCoord(int64_t{view.MiniOriginX} + dx);
  view.MiniOriginY = WrapCoord(int64_t{view.MiniOriginY} + dy);
}

// One pixel right of and below the minimap image.
bool InMinimapClickArea(int x, int y) {
  return x > kMiniLeft && x <= kMiniLeft + kMiniSize + 1 && y > kMiniTop &&
         y <= kMiniTop + kMiniSize + 1;
}

std::optional<TScrollStep> MinimapArrowAt(int x, int y) {
  if (InMinimapClickArea(x, y)) return std::nullopt;
  // In the panel's own pixels; the panel's left edge is the window's.
  struct TArrowArea {
    int x1, x2, y1, y2;
    TScrollStep step;
  };
  static constexpr TArrowArea kAreas[] = {
      {1, 10, 1, 10, {-20, -20}},      {261, 270, 1, 10, {20, -20}},  {1, 10, 261, 270, {-20, 20}},
      {261, 270, 261, 270, {20, 20}},  {126, 144, 1, 9, {0, -20}},    {126, 144, 261, 270, {0, 20}},
      {1, 10, 126, 144, {-20, 0}},     {261, 270, 126, 144, {20, 0}},
  };
  const int64_t py = int64_t{y} - kMiniPanelTop;
  for (const TArrowArea& a : kAreas)
    if (x >= a.x1 && x <= a.x2 && py >= a.y1 && py <= a.y2) return a.step;
  return std::nullopt;
}

TRegionFrame MinimapRegionFrame(const TGeometry& g, const TViewState& view) {
  const int mLeft = MiniLeft(view), mTop = MiniTop(view);
  int64_t x1 = int64_t{g.Left} - mLeft, x2 = int64_t{g.Right} - mLeft;
  int64_t y1 = int64_t{g.Top} - mTop, y2 = int64_t{g.Bottom} - mTop;
  FoldFrameEdge(x1, x2);
  FoldFrameEdge(y1, y2);
  return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)};
}

}  // namespace vr
