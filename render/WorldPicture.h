#pragma once
#include <QImage>

#include "core/map/Coords.h"

namespace vr {

// Locations a side in a picture of the whole world: -180 to 180, the last
// row and column showing location 180 again, where the world wraps.
inline constexpr int kWorldPictureSide = kSide;
inline constexpr int kMaxWorldPictureFactor = 8;

// The whole world in the minimap's colours, `factor` x `factor` pixels per
// location (taken as 1..kMaxWorldPictureFactor), from the minimap image that
// TMinimapRenderer::BuildMinimap made. A null image when that image is too
// small to hold the world.
QImage WorldPicture(const QImage& imgMini, int factor);

}  // namespace vr
