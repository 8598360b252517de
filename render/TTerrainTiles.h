#pragma once
#include <QImage>
#include <array>

#include "core/view/Settings.h"

namespace vr {

// The five tinted copies of the template texture that the main map draws
// locations with. Rebuilt whenever the colour settings change.
class TTerrainTiles {
 public:
  TTerrainTiles() = default;
  TTerrainTiles(const QImage& image0, const TSettings& settings);

  // The tile of an explored location: the dome's, whatever the terrain.
  const QImage& Of(bool dome, unsigned terrain) const {
    return dome ? imgSafety : Terrain[terrain % Terrain.size()];
  }

  // RGB32, the size of the template (200 x 150).
  QImage imgSafety;
  // By terrain: imgUnknow, imgRock, imgRiver, imgDesert.
  std::array<QImage, 4> Terrain;
};

}  // namespace vr
