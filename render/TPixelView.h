#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <type_traits>

namespace vr {

// The pixels of a 32-bit image, taken once per drawing: a paint touches
// hundreds of thousands of rows, and QImage::scanLine checks for sharing on
// every call. Any other format gives an empty view, which every operation
// treats as nothing to draw on or from. Valid while the image is not resized
// or copied-on-write.
//
// A view has coordinates of its own: it may stand for a picture placed
// somewhere in the image (Placed), or for a part of a larger picture that
// the image holds on its own, such as a band composed in a small buffer.
// It covers the pixels left .. Right() - 1, top .. Bottom() - 1, and every
// operation clips to them.
template <class P>
struct TPixelView {
  P* Bits = nullptr;     // the pixel at (Left, Top)
  qsizetype Stride = 0;  // in pixels
  int Left = 0, Top = 0;
  int Width = 0, Height = 0;

  TPixelView() = default;
  template <class Image>
    requires std::is_same_v<std::remove_const_t<Image>, QImage>
  explicit TPixelView(Image& image) {
    if (image.isNull() || image.depth() != 32) return;
    if constexpr (std::is_const_v<P>)
      Bits = reinterpret_cast<P*>(image.constBits());
    else
      Bits = reinterpret_cast<P*>(image.bits());
    Stride = image.bytesPerLine() / 4;
    Width = image.width();
    Height = image.height();
  }

  // A read-only view of the same pixels.
  template <class Q>
    requires std::is_same_v<const Q, P> && (!std::is_same_v<Q, P>)
  TPixelView(const TPixelView<Q>& v)
      : Bits(v.Bits), Stride(v.Stride), Left(v.Left), Top(v.Top), Width(v.Width), Height(v.Height) {}

  // The image as the place of a picture whose top-left pixel lies at
  // `origin` of the image: the view's coordinates are the picture's.
  template <class Image>
  static TPixelView Placed(Image& image, QPoint origin) {
    TPixelView v(image);
    v.Left = -origin.x();
    v.Top = -origin.y();
    return v;
  }

  int Right() const { return Left + Width; }    // excluded
  int Bottom() const { return Top + Height; }  // excluded
  P* At(int x, int y) const { return Bits + (y - Top) * Stride + (x - Left); }
  bool Contains(int x, int y) const {
    return x >= Left && y >= Top && x < Right() && y < Bottom();
  }
  QRect Rect() const { return QRect(Left, Top, Width, Height); }

  // The part of the view inside r; empty when they do not meet.
  TPixelView Clipped(QRect r) const {
    r &= Rect();
    if (r.isEmpty()) return {};
    TPixelView v = *this;
    v.Bits = At(r.left(), r.top());
    v.Left = r.left();
    v.Top = r.top();
    v.Width = r.width();
    v.Height = r.height();
    return v;
  }
};

using TPixels = TPixelView<QRgb>;
using TConstPixels = TPixelView<const QRgb>;

}  // namespace vr
