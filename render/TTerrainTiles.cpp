/*
 * Makes the tiles of TTerrainTiles by tinting the template: imgSafety with the safety colour, and
 * each terrain slot with TerrainColor of its index. Every tile keeps the template's size.
 */
#include "render/TTerrainTiles.h"

namespace vr {

namespace {

// A copy of the template shifted to colour c, pixel by pixel with Tint.
QImage TintedTile(const QImage& image0, TColor c) {
  // RGB32 lets each row be read as QRgb whatever the template's format.
  const QImage src = image0.convertToFormat(QImage::Format_RGB32);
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

}  // namespace

TTerrainTiles::TTerrainTiles(const QImage& image0, const TSettings& settings)
    : imgSafety(TintedTile(image0, settings.ColorSafety)) {
  for (unsigned t = 0; t < Terrain.size(); ++t)
    Terrain[t] = TintedTile(image0, TerrainColor(settings, t));
}

}  // namespace vr
