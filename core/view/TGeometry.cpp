#include "core/view/TGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "core/map/Coords.h"
#include "core/view/Settings.h"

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
    return TPixel{g.WindowColumnLeft(column) + g.Scale / 2, g.WindowRowTop(row) + g.Scale / 2};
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

}  // namespace vr
