#pragma once
#include <optional>

#include "core/map/Coords.h"
#include "core/view/TGeometry.h"
#include "core/view/TViewState.h"

namespace vr {

// The minimap panel (rulers, arrows, frame) spans the side panel's width at
// the window's left edge and is square; the minimap window in it shows
// kMiniSize x kMiniSize locations kMiniInset pixels in from the panel's left
// and top.
inline constexpr int kMiniPanelTop = 25, kMiniPanelSize = kPanelWidth;
inline constexpr int kMiniInset = 11, kMiniSize = 249;
inline constexpr int kMiniLeft = kMiniInset, kMiniTop = kMiniPanelTop + kMiniInset;
// The minimap column (row) that shows MiniOriginX (MiniOriginY).
inline constexpr int kMiniOriginPixel = 125;

// Pixel p of the whole-world minimap image and of the ruler strips shows
// location p + kMiniFirstLocation; both repeat the world every kWorld pixels.
inline constexpr int kMiniFirstLocation = kMinCoord;
inline constexpr int kMiniImageSize = 2 * kWorld;  // the world twice in each direction

// The minimap: its window pixel (kMiniLeft + i, kMiniTop + j) shows
// (MiniLeft + i, MiniTop + j).
int MiniLeft(const TViewState& view);
int MiniTop(const TViewState& view);
// Source column (row) of the ruler strips at the minimap window's left (top)
// edge, 0..kWorld - 1.
int MiniRulerOffsetX(const TViewState& view);
int MiniRulerOffsetY(const TViewState& view);

TLocation MinimapPixelToLocation(const TViewState& view, int x, int y);
// The caller redraws the minimap panel afterwards.
void ScrollMinimap(TViewState& view, int dx, int dy);

// A press here selects a location on the minimap.
bool InMinimapClickArea(int x, int y);

struct TScrollStep {
  int Dx = 0, Dy = 0;
  bool operator==(const TScrollStep&) const = default;
};
// The step of the minimap arrow under a press, if any. Presses in the minimap
// interior never hit an arrow.
std::optional<TScrollStep> MinimapArrowAt(int x, int y);

// The main view's outline on the minimap, in minimap pixels 1..kMiniSize (add
// kMiniLeft and kMiniTop for the window).
struct TRegionFrame {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool operator==(const TRegionFrame&) const = default;
};
TRegionFrame MinimapRegionFrame(const TGeometry& geometry, const TViewState& view);

}  // namespace vr
