#pragma once
#include <QImage>
#include <array>

namespace vr {

// The sizes, in pixels, that the icon is drawn in for the desktop's icon
// theme and for the window frames.
inline constexpr std::array<int, 9> kAppIconSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The program's icon, square, `size` pixels a side (at least 1): a tile of
// the world map in the terrain colours, a road across it and the marker pin.
// Cells and lines are snapped to whole pixels, so that the small sizes stay
// sharp.
QImage DrawAppIcon(int size);

}  // namespace vr
