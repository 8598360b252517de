#pragma once
#include <QImage>

#include "core/Settings.h"

namespace vr {

// The five tinted copies of the template texture that the main map draws
// locations with. Rebuilt whenever the colour settings change.
class TTerrainTiles {
 public:
  TTerrainTiles() = default;
  TTerrainTiles(const QImage& image0, const TSettings& settings);

  // RGB32, the size of the template (200 x 150).
  QImage imgSafety, imgRiver, imgDesert, imgRock, imgUnknow;
};

}  // namespace vr
