#pragma once
#include <cstdint>

namespace vr {

// The main map's animation, one tick at a time: the marker pin bobs, the
// portals and the buildings cycle through their frames.
int32_t NextAnimTick(int32_t animTick);

// Vertical offset of the marker pin at an animation tick.
int MarkerBob(int32_t animTick);

// Frame numbers of the animated cells; negative when the frame dividend is
// negative, which draws no frame.
int PortalFrame(int32_t animTick, int column, int row);
int BuildingFrame(int32_t animTick, int column, int row);
inline constexpr int kPortalFrames = 18;
inline constexpr int kBuildingFrames = 7;

}  // namespace vr
