#pragma once
#include <QImage>
#include <QRect>

#include "app/Settings.h"

// Direct pixel work on 32-bit images: the map is composed from thousands of
// small copies, spans and icons per paint, far too many for QPainter calls.
// Every operation clips to both images, so any position is safe.
namespace vr {

inline QRgb ToQRgb(TColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// Makes the image writable with opaque 0xAARRGGBB pixels; other formats are
// converted to RGB32 in place.
void EnsureDirect(QImage& image);

void FillRect(QImage& dst, QRect r, QRgb color);
void SetPixel(QImage& dst, int x, int y, QRgb color);
// Border of the rectangle spanned by two corners, both included.
void Outline(QImage& dst, int x1, int y1, int x2, int y2, QRgb color);
// Copies `size` pixels from `src` at `from` to `dst` at `to`.
void CopyRect(const QImage& src, QPoint from, QSize size, QImage& dst, QPoint to);
// Draws a premultiplied ARGB sprite over `dst`: alpha 0 leaves the pixel.
void Blit(QImage& dst, const QImage& sprite, int x, int y);
// A segment under a 3-pixel pen: a 3 x 3 square swept along the segment's
// pixels, both ends included (so the ends are squared off half a pen width
// beyond the end points, and two segments meeting at a point join cleanly).
void ThickSegment(QImage& dst, int x0, int y0, int x1, int y1, QRgb color);

// The picture as a sprite: pixels of exactly the colour of its bottom-left
// pixel become transparent, all others opaque.
QImage KeyedSprite(const QImage& picture);
// Frames with a mask (alpha 0 = not drawn) as sprites.
QImage MaskedSprite(const QImage& frame);

}  // namespace vr
