/*
 * Converts the loaded pictures once into the forms the map renderer draws: the unexplored picture
 * as RGB32, the icons as colour-keyed sprites, and both frame lists as alpha-masked sprites.
 */
#include "render/TMapSprites.h"

#include "render/pictures/TPictures.h"
#include "render/PixelOps.h"

namespace vr {

TMapSprites::TMapSprites(const TPictures& p)
    : imgEmpty(p.imgEmpty.convertToFormat(QImage::Format_RGB32)),
      imgBuilding(KeyedSprite(p.imgBuilding)),
      imgDanger(KeyedSprite(p.imgDanger)),
      imgMine(KeyedSprite(p.imgMine)),
      imgPortal(KeyedSprite(p.imgPortal)),
      imgAsterisk(KeyedSprite(p.imgAsterisk)),
      imgMarker(KeyedSprite(p.imgMarker)) {
  // One keyed sprite per radiation band, at the same index the renderer picks with its band
  // number.
  for (size_t i = 0; i < imgRadiation.size(); ++i) imgRadiation[i] = KeyedSprite(p.imgRadiation[i]);
  // Frames keep their order, so the renderer's frame numbers index these lists directly.
  for (const QImage& f : p.ImageList1) ImageList1.push_back(MaskedSprite(f));
  for (const QImage& f : p.ImageList2) ImageList2.push_back(MaskedSprite(f));
}

}  // namespace vr
