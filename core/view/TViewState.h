#pragma once
#include <cstdint>

namespace vr {

// What the two views show and which location is being edited.
struct TViewState {
  int32_t ViewCenterX = 0, ViewCenterY = 0;
  int32_t MiniOriginX = 0, MiniOriginY = 0;
  int32_t CurrentX = 0, CurrentY = 0;
  bool Updating = false;  // the program itself is filling the side panel
  int32_t AnimTick = 0;
  int32_t RouteFromX = 0, RouteFromY = 0;
  int32_t RouteToX = 0, RouteToY = 0;
  int32_t MarkerX = 0, MarkerY = 0;
};

}  // namespace vr
