#pragma once
#include <QImage>
#include <QPoint>

namespace vr {

// Where a renderer draws: an image it is given, and the pixel of that image
// where the top-left corner of the renderer's picture goes. The renderer
// draws only its own picture's pixels.
struct TTarget {
  QImage& Image;
  QPoint Origin;
};

}  // namespace vr
