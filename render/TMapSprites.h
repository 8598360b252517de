#pragma once
#include <QImage>
#include <array>
#include <vector>

namespace vr {

struct TPictures;

// The pictures of the main map in the form the renderer draws them: icons
// with their transparent colour turned into alpha, frames premultiplied, the
// unexplored picture as RGB32. Built once from the pictures.
class TMapSprites {
 public:
  TMapSprites() = default;
  explicit TMapSprites(const TPictures& pictures);

  QImage imgEmpty;
  std::array<QImage, 5> imgRadiation;
  QImage imgBuilding, imgDanger, imgMine, imgPortal, imgAsterisk, imgMarker;
  std::vector<QImage> ImageList1;  // portal frames
  std::vector<QImage> ImageList2;  // building frames
};

}  // namespace vr
