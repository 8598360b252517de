#pragma once
#include <QImage>

namespace vr {

// The four ruler strips around the minimap, drawn by the program: light grey
// with a black tick at every multiple of 20 and the coordinate above (or
// beside) it in 4 x 6 pixel digits. Pixel p along a strip belongs to location
// p + kMiniFirstLocation, as in the minimap image, and the strips repeat every
// kWorld pixels.
class TMinimapRulers {
 public:
  static constexpr int kLength = 640;
  static constexpr int kThickness = 9;

  TMinimapRulers();

  QImage ImgMiniTop, ImgMiniBottom;  // 640 x 9, ticks on the bottom / top row
  QImage ImgMiniLeft, ImgMiniRight;  // 9 x 640, ticks on the right / left column
};

}  // namespace vr
