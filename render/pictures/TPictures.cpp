#include "render/pictures/TPictures.h"

#include <QColor>
#include <cstdint>

#include "core/view/Settings.h"

// Each XPM file is a C array named after its file.
#include "render/pictures/ImageList1.xpm"
#include "render/pictures/ImageList2.xpm"
#include "render/pictures/imgAsterisk.xpm"
#include "render/pictures/imgBuilding.xpm"
#include "render/pictures/imgDanger.xpm"
#include "render/pictures/imgEmpty.xpm"
#include "render/pictures/imgMarker.xpm"
#include "render/pictures/imgMine.xpm"
#include "render/pictures/imgPortal.xpm"
#include "render/pictures/imgRadiation.xpm"

namespace vr {
namespace {

// The radiation sign is drawn once; this placeholder marks its fill.
const QRgb kRadiationPlaceholder = qRgb(255, 255, 0);

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// -1 .. 1, deterministic per lattice point.
double LatticeValue(int x, int y, uint32_t seed) {
  return static_cast<double>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) % 2001u) /
             1000.0 -
         1.0;
}

// Smooth value noise whose lattice wraps, so the quarter tiles without seams.
// The cell size must divide both quarter sides.
double WrappedNoise(int x, int y, int cell, uint32_t seed) {
  const int cols = kTileQuarterWidth / cell;
  const int rows = kTileQuarterHeight / cell;
  const int gx = x / cell;
  const int gy = y / cell;
  const double fx = static_cast<double>(x % cell) / cell;
  const double fy = static_cast<double>(y % cell) / cell;
  const double sx = fx * fx * (3 - 2 * fx);
  const double sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) { return LatticeValue(i % cols, j % rows, seed); };
  const double top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * sx;
  const double bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Shift in brightness of each quarter pixel. About half of the pixels keep
// the base colour; the rest form a mottled grain. The tinting adds the same
// shift to every terrain colour, so it stays gentle.
int GrainShift(int x, int y) {
  const double broad = WrappedNoise(x, y, 25, 11);
  const double fine = WrappedNoise(x, y, 5, 23);
  const double speck = LatticeValue(x, y, 37);
  const double v = 3.5 * broad + 3.5 * fine + 5.0 * speck;
  const double size = v < 0 ? -v : v;
  const int step = size < 3.2 ? 0 : size < 6.5 ? 5 : 10;
  return v < 0 ? -step : step;
}

QImage MakeTemplate() {
  int quarter[kTileQuarterHeight][kTileQuarterWidth];
  for (int y = 0; y < kTileQuarterHeight; ++y) {
    for (int x = 0; x < kTileQuarterWidth; ++x) {
      quarter[y][x] = GrainShift(x, y);
    }
  }
  // Pebbles: a dark speck with a lit rim on its upper left.
  for (int y = 0; y < kTileQuarterHeight; ++y) {
    for (int x = 0; x < kTileQuarterWidth; ++x) {
      if (Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 53) % 1000u >= 6u) continue;
      const int big = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 59) % 2u;
      auto set = [&](int dx, int dy, int shift) {
        quarter[(y + dy + kTileQuarterHeight) % kTileQuarterHeight][(x + dx + kTileQuarterWidth) % kTileQuarterWidth] = shift;
      };
      set(0, 0, -16);
      set(1, 0, -12);
      set(0, 1, -12);
      if (big) set(1, 1, -16);
      set(-1, 0, 12);
      set(0, -1, 12);
      set(-1, -1, 8);
    }
  }
  QImage image(2 * kTileQuarterWidth, 2 * kTileQuarterHeight, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int s = quarter[y % kTileQuarterHeight][x % kTileQuarterWidth];
      image.setPixel(x, y, qRgb(kTextureBaseRed + s, kTextureBaseGreen + s, kTextureBaseBlue + s));
    }
  }
  return image;
}

QImage FromXpm(const char* const xpm[], QImage::Format format) {
  return QImage(xpm).convertToFormat(format);
}

QImage Radiation(QRgb fill) {
  QImage sign(imgRadiation_xpm);
  sign = sign.convertToFormat(QImage::Format_Indexed8);
  for (int i = 0; i < sign.colorCount(); ++i) {
    if (sign.color(i) == kRadiationPlaceholder) sign.setColor(i, fill);
  }
  return sign.convertToFormat(QImage::Format_RGB888);
}

// Frames are stacked top to bottom in one strip as wide as a frame.
std::vector<QImage> Frames(const char* const xpm[]) {
  const QImage strip = FromXpm(xpm, QImage::Format_ARGB32);
  const int side = strip.width();
  std::vector<QImage> frames;
  for (int y = 0; y + side <= strip.height(); y += side) {
    frames.push_back(strip.copy(0, y, side, side));
  }
  return frames;
}

TPictures Build() {
  TPictures p;
  p.Image0 = MakeTemplate();
  p.imgEmpty = FromXpm(imgEmpty_xpm, QImage::Format_RGB888);
  p.imgRadiation = {Radiation(qRgb(255, 255, 0)), Radiation(qRgb(224, 192, 0)), Radiation(qRgb(192, 128, 0)),
                    Radiation(qRgb(160, 64, 0)), Radiation(qRgb(0, 0, 0))};
  p.imgBuilding = FromXpm(imgBuilding_xpm, QImage::Format_Indexed8);
  p.imgDanger = FromXpm(imgDanger_xpm, QImage::Format_Indexed8);
  p.imgMine = FromXpm(imgMine_xpm, QImage::Format_Indexed8);
  p.imgPortal = FromXpm(imgPortal_xpm, QImage::Format_Indexed8);
  p.imgAsterisk = FromXpm(imgAsterisk_xpm, QImage::Format_Indexed8);
  p.imgMarker = FromXpm(imgMarker_xpm, QImage::Format_RGB888);
  p.ImageList1 = Frames(ImageList1_xpm);
  p.ImageList2 = Frames(ImageList2_xpm);
  return p;
}

}  // namespace

const TPictures& Pictures() {
  static const TPictures pictures = Build();
  return pictures;
}

}  // namespace vr
