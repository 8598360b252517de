#include "render/TTerrainTiles.h"

#include "render/TerrainTiles.h"

namespace vr {

TTerrainTiles::TTerrainTiles(const QImage& image0, const TSettings& settings)
    : imgSafety(TintedTile(image0, settings.ColorSafety)),
      imgRiver(TintedTile(image0, settings.ColorRiver)),
      imgDesert(TintedTile(image0, settings.ColorDesert)),
      imgRock(TintedTile(image0, settings.ColorRock)),
      imgUnknow(TintedTile(image0, settings.ColorUnknow)) {}

}  // namespace vr
