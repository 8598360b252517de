#include "core/view/TGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "core/map/Coords.h"

namespace vr {

namespace {

// Larger than any image the toolkit can paint; keeps every product in int.
constexpr int kMaxClientSide = 32767;
constexpr int kTameLimit = 100000;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

int FirstMatching(int location, int first, int last) {
  const int64_t step = (int64_t{WrapCoord(location)} - WrapCoord(first)) % kWorld;
  const int64_t c = first + (step < 0 ? step + kWorld : step);
  return c <= last ? static_cast<int>(c) : location;
}

}  // namespace

int TameCoord(int32_t v) { return (v >= -kTameLimit && v <= kTameLimit) ? v : WrapCoord(v); }

TGeometry::TGeometry(int clientWidth, int clientHeight, int scale, const TViewState& view) {
  W = static_cast<int>(std::clamp<int64_t>(int64_t{clientWidth} - kPanelWidth, 0, kMaxClientSide));
  H = std::clamp(clientHeight, 0, kMaxClientSide);
  Scale = std::clamp(scale, 1, kMaxGeometryScale);
  hasMapArea_ = W > 0 && H > 0 && scale >= 1;
  HalfCols = W / (2 * Scale);
  HalfRows = H / (2 * Scale);
  const int cx = TameCoord(view.ViewCenterX), cy = TameCoord(view.ViewCenterY);
  Left = cx - HalfCols;
  Right = cx + HalfCols;
  Top = cy - HalfRows;
  Bottom = cy + HalfRows;
}

TLocation TGeometry::MapPixelToLocation(int x, int y) const {
  // The label margin left of the first column belongs to it at every scale
  // (the truncating division alone gives that only for scales above 21). The
  // top pixel row of a cell belongs to the row above.
  const int64_t dx = std::max<int64_t>(0, int64_t{x} - (kPanelWidth + kLabelMarginLeft));
  const int64_t col = Left + dx / Scale;
  const int64_t row = Top + (int64_t{y} - (kLabelMarginTop + 1)) / Scale;
  return {static_cast<int>(std::clamp<int64_t>(col, INT32_MIN, INT32_MAX)),
          static_cast<int>(std::clamp<int64_t>(row, INT32_MIN, INT32_MAX))};
}

int TGeometry::Place(int location, int first, int last) {
  return FirstMatching(TameCoord(location), first, last);
}

int ZoomedScale(int scale, int steps) {
  // Whole stops only; every stop is reached at most once, so this ends after
  // a few rounds whatever `steps` is.
  int64_t s = scale;
  for (int64_t i = 0; i < std::llabs(int64_t{steps}); ++i) {
    int64_t next = 0;
    if (steps > 0) {
      next = s < kMinScale ? kMinScale : (FloorDiv(s, kScaleStep) + 1) * kScaleStep;
      if (next > kMaxScale) break;
    } else {
      next = s > kMaxScale ? kMaxScale : (CeilDiv(s, kScaleStep) - 1) * kScaleStep;
      if (next < kMinScale) break;
    }
    s = next;
  }
  return static_cast<int>(s);
}

TLocation CentreKeeping(int clientWidth, int clientHeight, int scale, TLocation location,
                        TPixel at) {
  // A pixel's column and row are the view centre's plus an offset that only
  // the client size and the scale decide: the offset seen from centre 0/0.
  const TLocation offset = TGeometry(clientWidth, clientHeight, scale, TViewState{})
                               .MapPixelToLocation(at.X, at.Y);
  return {WrapCoord(int64_t{location.X} - offset.X), WrapCoord(int64_t{location.Y} - offset.Y)};
}

TPixel ZoomAnchor(const TGeometry& g, const TViewState& view, int mapBottom,
                  std::optional<TPixel> pointer) {
  const auto onMap = [&](TPixel p) {
    return p.X >= kMapPressLeft && p.X < kPanelWidth + g.W && p.Y >= kMapPressTop &&
           p.Y < std::min(mapBottom, g.H);
  };
  if (pointer && onMap(*pointer)) return *pointer;
  const auto middle = [&](int column, int row) {
    return TPixel{g.WindowCellX(column) + g.Scale / 2, g.WindowCellY(row) + g.Scale / 2};
  };
  const TPixel current = middle(g.PlaceColumn(view.CurrentX), g.PlaceRow(view.CurrentY));
  if (onMap(current)) return current;
  return middle(g.Left + g.HalfCols, g.Top + g.HalfRows);
}

bool Zoom(int32_t& scale, TViewState& view, int clientWidth, int clientHeight, int steps,
          TPixel anchor) {
  const int next = ZoomedScale(scale, steps);
  if (next == scale) return false;
  const TLocation kept =
      TGeometry(clientWidth, clientHeight, scale, view).MapPixelToLocation(anchor.X, anchor.Y);
  const TLocation centre = CentreKeeping(clientWidth, clientHeight, next, kept, anchor);
  scale = next;
  view.ViewCenterX = centre.X;
  view.ViewCenterY = centre.Y;
  return true;
}

int MiniLeft(const TViewState& view) {
  return WrapCoord(int64_t{view.MiniOriginX} - kMiniOriginPixel);
}
int MiniTop(const TViewState& view) {
  return WrapCoord(int64_t{view.MiniOriginY} - kMiniOriginPixel);
}

int MiniRulerOffsetX(const TViewState& view) {
  const int r = WrapCoord(int64_t{view.MiniOriginX} + 55);
  return r < 0 ? r + kWorld : r;
}

int MiniRulerOffsetY(const TViewState& view) {
  const int r = WrapCoord(int64_t{view.MiniOriginY} + 55);
  return r < 0 ? r + kWorld : r;
}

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
  struct TArrowArea {
    int x1, x2, y1, y2;
    TScrollStep step;
  };
  static constexpr TArrowArea kAreas[] = {
      {1, 10, 26, 35, {-20, -20}},    {261, 270, 26, 35, {20, -20}}, {1, 10, 286, 295, {-20, 20}},
      {261, 270, 286, 295, {20, 20}}, {126, 144, 26, 34, {0, -20}},  {126, 144, 286, 295, {0, 20}},
      {1, 10, 151, 169, {-20, 0}},    {261, 270, 151, 169, {20, 0}},
  };
  for (const TArrowArea& a : kAreas)
    if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) return a.step;
  return std::nullopt;
}

namespace {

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

TRegionFrame MinimapRegionFrame(const TGeometry& g, const TViewState& view) {
  const int mLeft = MiniLeft(view), mTop = MiniTop(view);
  int64_t x1 = int64_t{g.Left} - mLeft, x2 = int64_t{g.Right} - mLeft;
  int64_t y1 = int64_t{g.Top} - mTop, y2 = int64_t{g.Bottom} - mTop;
  FoldFrameEdge(x1, x2);
  FoldFrameEdge(y1, y2);
  return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)};
}

int LabelShift(int n) {
  const int q = n / 10;
  if (q <= -10) return -3;
  if (q <= -2) return -1;
  if (q == -1) return 2;
  if (q == 0) return 6;
  if (q == 1) return 4;
  if (q <= 9) return 2;
  return 0;
}

int MarkerBob(int32_t animTick) {
  static constexpr int kBob[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  int k = animTick % 8;
  if (k < 0) k += 8;
  return kBob[k];
}

int32_t NextAnimTick(int32_t animTick) {
  const int32_t next = static_cast<int32_t>((int64_t{animTick} + 1) % 99999);
  return next < 0 ? 0 : next;
}

int PortalFrame(int32_t animTick, int column, int row) {
  const int64_t d = animTick / 2 + 2 * int64_t{column} + row + 600;
  return d < 0 ? -1 : static_cast<int>(d % kPortalFrames);
}

int BuildingFrame(int32_t animTick, int column, int row) {
  const int64_t d = (animTick / 2 + 2 * int64_t{column} + row + 1200) / 2;
  return d < 0 ? -1 : static_cast<int>(d % kBuildingFrames);
}

}  // namespace vr
