#pragma once
#include <QImage>
#include <array>
#include <vector>

#include "render/PixelOps.h"

namespace vr {

struct TPictures;

// The pictures of the main map in the form the renderer draws them: icons
// and frames as sprites that know which of their pixels are drawn, the
// unexplored picture as RGB32. Built once from the pictures.
class TMapSprites {
 public:
  TMapSprites() = default;
  explicit TMapSprites(const TPictures& pictures);

  QImage imgEmpty;
  std::array<TSprite, 5> imgRadiation;
  TSprite imgBuilding, imgDanger, imgMine, imgPortal, imgAsterisk, imgMarker;
  std::vector<TSprite> ImageList1;  // portal frames
  std::vector<TSprite> ImageList2;  // building frames
};

}  // namespace vr
