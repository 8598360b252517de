#pragma once
#include <QImage>
#include <QRect>
#include <span>
#include <vector>

#include "core/view/Settings.h"
#include "render/TPixelView.h"

// Direct pixel work on 32-bit images: the map is composed from thousands of
// small copies, spans and icons per paint, far too many for QPainter calls.
// Every operation clips to both views, so any position is safe. Colours are
// written as given: opaque, as qRgb and QColor::rgb make them.
namespace vr {

inline QRgb ToQRgb(TColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// Makes the image writable with opaque 0xAARRGGBB pixels; other formats are
// converted to RGB32 in place.
void EnsureDirect(QImage& image);

void FillRect(const TPixels& dst, int x, int y, int w, int h, QRgb color);
void SetPixel(const TPixels& dst, int x, int y, QRgb color);
// Border of the rectangle spanned by two corners, both included.
void Outline(const TPixels& dst, int x1, int y1, int x2, int y2, QRgb color);
// Streaming suits a hot source copied to a large destination that is not read
// again soon (a composed band to the map image and the window).
enum class TCopy { Cached, Streaming };
// Copies a w x h block from `src` at (sx, sy) to `dst` at (dx, dy); the two
// may be the same image.
void CopyRect(const TConstPixels& src, int sx, int sy, int w, int h, const TPixels& dst, int dx,
              int dy, TCopy mode = TCopy::Cached);
// A run of Width pixels of one row, starting at (X, Y).
struct TSpan {
  int X, Y, Width;
};
// The pixels of a segment under a 3-pixel pen, one span per row, top row
// first: a 3 x 3 square swept along the segment's pixels, both ends included
// (so the ends are squared off half a pen width beyond the end points, and
// two segments meeting at a point join cleanly).
std::vector<TSpan> ThickSegmentSpans(int x0, int y0, int x1, int y1);
// Fills each span moved by (dx, dy): a shape measured once, drawn many times.
void FillSpans(const TPixels& dst, std::span<const TSpan> spans, int dx, int dy, QRgb color);

// A picture drawn over others with some of its pixels left out. Which
// pixels are drawn is found once, when the sprite is made, as runs on each
// row, so that drawing it copies those runs instead of testing every pixel.
struct TSprite {
  int Width = 0, Height = 0;
  std::vector<QRgb> Pixels;   // row by row, opaque
  std::vector<TSpan> Opaque;  // the pixels drawn, top row first
};
// The picture as a sprite: pixels of exactly the colour of its bottom-left
// pixel are left out, all others drawn.
TSprite KeyedSprite(const QImage& picture);
// An image-list frame as a sprite: alpha 0 is the mask, every other pixel is
// drawn opaque in its colour, as an image list with a mask draws it.
TSprite MaskedSprite(const QImage& frame);
// Draws the sprite's opaque pixels over `dst` with its top-left corner at
// (x, y).
void Blit(const TPixels& dst, const TSprite& sprite, int x, int y);

}  // namespace vr
