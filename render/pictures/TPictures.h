#pragma once
#include <QImage>
#include <array>
#include <vector>

namespace vr {

// One quarter of the template texture; the template repeats it 2 x 2, so
// the tiles made from it repeat every 100 pixels across and 75 down.
inline constexpr int kTileQuarterWidth = 100;
inline constexpr int kTileQuarterHeight = 75;

// Every picture the maps are drawn with. Icons keep the depth they are drawn with:
// 24-bit ones are Format_RGB888, 8-bit and 4-bit ones Format_Indexed8 (the
// 4-bit ones with at most 16 colours). An icon's transparent colour is the
// colour of its bottom-left pixel, which no visible pixel of it uses.
// Frames are Format_ARGB32 with alpha 0 where nothing is drawn.
struct TPictures {
  QImage Image0;                        // 200 x 150 template texture
  QImage imgEmpty;                      // 80 x 80
  std::array<QImage, 5> imgRadiation;   // imgRadiation1..5, 13 x 8
  QImage imgBuilding, imgDanger, imgMine, imgPortal, imgAsterisk, imgMarker;
  std::vector<QImage> ImageList1;       // 18 portal frames, 16 x 16, ARGB32, alpha 0 = masked
  std::vector<QImage> ImageList2;       // 7 building frames
};

// Built once on first use; needs a QGuiApplication.
const TPictures& Pictures();

}  // namespace vr
