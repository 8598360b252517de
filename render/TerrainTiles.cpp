/*
 * Tints a base texture pixel by pixel with Tint, giving an RGB32 image of the same size whatever
 * the base's format.
 */
#include "render/TerrainTiles.h"

namespace vr {

QImage TintedTile(const QImage& base, TColor c) {
  // Converted first so each row reads as QRgb.
  QImage src = base.convertToFormat(QImage::Format_RGB32);
  QImage out(src.size(), QImage::Format_RGB32);
  for (int j = 0; j < src.height(); ++j) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(j));
    QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(j));
    for (int i = 0; i < src.width(); ++i) {
      const TColor t = Tint(Rgb(qRed(in[i]), qGreen(in[i]), qBlue(in[i])), c);
      dst[i] = qRgb(RedOf(t), GreenOf(t), BlueOf(t));
    }
  }
  return out;
}

}  // namespace vr
