#include "render/WorldPicture.h"

#include <algorithm>

#include "core/view/MinimapGeometry.h"

namespace vr {

static_assert(kMiniFirstLocation == kMinCoord,
              "the picture starts at the minimap image's first pixel");

QImage WorldPicture(const QImage& imgMini, int factor) {
  if (imgMini.width() < kWorldPictureSide || imgMini.height() < kWorldPictureSide) return {};
  factor = std::clamp(factor, 1, kMaxWorldPictureFactor);
  const int side = kWorldPictureSide * factor;
  QImage picture(side, side, QImage::Format_RGB32);
  // The minimap image starts at the world's lowest location and repeats the
  // world, so its first kSide pixels are the kSide locations. Whole blocks, no smoothing: each
  // location stays one colour.
  const QImage source = imgMini.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / factor));
    auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < side; ++x) to[x] = from[x / factor];
  }
  return picture;
}

}  // namespace vr
