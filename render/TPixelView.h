#pragma once
#include <QImage>

namespace vr {

// The pixels of a 32-bit image, taken once per drawing: a paint touches
// hundreds of thousands of rows, and QImage::scanLine checks for sharing on
// every call. Any other format gives an empty view, which every operation
// treats as nothing to draw on or from. Valid while the image is not resized
// or copied-on-write. A view may stand for rows top .. top + height - 1 of a
// larger picture (a band composed on its own); operations clip to those rows.
template <class P>
struct TPixelView {
  P* bits = nullptr;
  qsizetype stride = 0;  // in pixels
  int width = 0, height = 0;
  int top = 0;

  TPixelView() = default;
  template <class Image>
  explicit TPixelView(Image& image) {
    if (image.isNull() || image.depth() != 32) return;
    if constexpr (std::is_const_v<P>)
      bits = reinterpret_cast<P*>(image.constBits());
    else
      bits = reinterpret_cast<P*>(image.bits());
    stride = image.bytesPerLine() / 4;
    width = image.width();
    height = image.height();
  }

  int Bottom() const { return top + height; }  // excluded
  P* Row(int y) const { return bits + (y - top) * stride; }
  bool Contains(int x, int y) const { return x >= 0 && y >= top && x < width && y < Bottom(); }
};

using TPixels = TPixelView<QRgb>;
using TConstPixels = TPixelView<const QRgb>;

}  // namespace vr
