/*
 * Writes pixels straight into the scan lines of 32-bit images; each writer checks for depth 32 and
 * otherwise returns without drawing. Rectangles are intersected with the image bounds before any
 * row is touched. The drawing functions force alpha to 255, while CopyRect moves pixels unchanged.
 */
#include "view/PixelOps.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vr {

namespace {

// These are the formats whose pixels are one QRgb word each.
bool IsDirect(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

// Both overloads read a scan line as QRgb words, which is meaningful only at depth 32.
QRgb* Row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
const QRgb* Row(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

}  // namespace

void EnsureDirect(QImage& image) {
  if (!image.isNull() && !IsDirect(image.format())) image.convertTo(QImage::Format_RGB32);
}

void FillRect(QImage& dst, QRect r, QRgb color) {
  r = r.intersected(dst.rect());
  if (r.isEmpty() || dst.depth() != 32) return;
  color |= 0xFF000000u;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* row = Row(dst, y);
    std::fill(row + r.left(), row + r.left() + r.width(), color);
  }
}

void SetPixel(QImage& dst, int x, int y, QRgb color) {
  if (x >= 0 && y >= 0 && x < dst.width() && y < dst.height() && dst.depth() == 32) Row(dst, y)[x] = color | 0xFF000000u;
}

void Outline(QImage& dst, int x1, int y1, int x2, int y2, QRgb color) {
  // Sorting the corners lets callers pass them in any order; each corner pixel belongs to two of
  // the four lines.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  FillRect(dst, QRect(QPoint(x1, y1), QPoint(x2, y1)), color);
  FillRect(dst, QRect(QPoint(x1, y2), QPoint(x2, y2)), color);
  FillRect(dst, QRect(QPoint(x1, y1), QPoint(x1, y2)), color);
  FillRect(dst, QRect(QPoint(x2, y1), QPoint(x2, y2)), color);
}

void CopyRect(const QImage& src, QPoint from, QSize size, QImage& dst, QPoint to) {
  QRect s(from, size);
  // Clip against the source, then move the same cut into the destination.
  if (src.depth() != 32 || dst.depth() != 32) return;
  QRect cut = s.intersected(src.rect());
  // With from (0,0), size 10 x 10, to (-3,0) on 20 x 20 images, the cut moved to the destination
  // is x -3..6. It is clipped to 0..6 and moved back to source x 3..9, so seven columns land at
  // destination x 0.
  cut = cut.translated(to - from).intersected(dst.rect()).translated(from - to);
  if (cut.isEmpty()) return;
  const QPoint d = cut.topLeft() + (to - from);
  const size_t bytes = static_cast<size_t>(cut.width()) * sizeof(QRgb);
  for (int j = 0; j < cut.height(); ++j) {
    const QRgb* in = Row(src, cut.top() + j) + cut.left();
    QRgb* out = Row(dst, d.y() + j) + d.x();
    // When source and destination are one image their rows can overlap, which memcpy does not
    // allow.
    if (&src == &dst)
      std::memmove(out, in, bytes);
    else
      std::memcpy(out, in, bytes);
  }
}

void Blit(QImage& dst, const QImage& sprite, int x, int y) {
  if (sprite.format() != QImage::Format_ARGB32_Premultiplied || dst.depth() != 32) return;
  const QRect cut = QRect(x, y, sprite.width(), sprite.height()).intersected(dst.rect());
  if (cut.isEmpty()) return;
  for (int j = cut.top(); j <= cut.bottom(); ++j) {
    const QRgb* in = Row(sprite, j - y) + (cut.left() - x);
    QRgb* out = Row(dst, j) + cut.left();
    for (int i = 0; i < cut.width(); ++i) {
      const QRgb p = in[i];
      const unsigned a = qAlpha(p);
      if (a == 255) {
        out[i] = p;
      } else if (a != 0) {
        const unsigned inv = 255 - a;
        const QRgb q = out[i];
        // This is the premultiplied "over" blend: with alpha 128, a sprite red of 64 over a red of
        // 200 gives 64 + 200 * 127 / 255 = 163, and the result is opaque.
        out[i] = qRgb(qRed(p) + qRed(q) * inv / 255, qGreen(p) + qGreen(q) * inv / 255,
                      qBlue(p) + qBlue(q) * inv / 255);
      }
    }
  }
}

void ThickSegment(QImage& dst, int x0, int y0, int x1, int y1, QRgb color) {
  // Each row of the swept square is one span; a monotone 8-connected path
  // covers a contiguous run of columns per row, so collect [min, max] by row.
  const int top = std::min(y0, y1) - 1;
  // One extra row above and below holds the pen's half width, so a segment from (0,0) to (4,2)
  // spans rows -1 to 3, five rows.
  const int rows = std::abs(y1 - y0) + 3;
  constexpr int kSmall = 128;  // road links at any sane scale
  // Segments up to 125 rows tall use the stack arrays; only taller ones allocate.
  int loSmall[kSmall], hiSmall[kSmall];
  std::vector<int> loBig, hiBig;
  int* lo = loSmall;
  int* hi = hiSmall;
  if (rows > kSmall) {
    loBig.resize(rows);
    hiBig.resize(rows);
    lo = loBig.data();
    hi = hiBig.data();
  }
  // Rows the walk never reaches keep lo above hi and are skipped when filling.
  std::fill(lo, lo + rows, INT32_MAX);
  std::fill(hi, hi + rows, INT32_MIN);
  const auto cover = [&](int px, int py) {
    for (int r = py - 1; r <= py + 1; ++r) {
      lo[r - top] = std::min(lo[r - top], px - 1);
      hi[r - top] = std::max(hi[r - top], px + 1);
    }
  };
  // An integer Bresenham walk from the start to the end point, moving one pixel per step in x, y
  // or both.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, x = x0, y = y0;
  for (;;) {
    cover(x, y);
    if (x == x1 && y == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  color |= 0xFF000000u;
  // For (0,0) to (4,2) the walk visits (0,0), (1,1), (2,1), (3,2) and (4,2), so row 1 is filled
  // from x -1 to 4 before clipping.
  if (dst.depth() != 32) return;
  const int width = dst.width(), height = dst.height();
  for (int r = 0; r < rows; ++r) {
    const int py = top + r;
    if (py < 0 || py >= height) continue;
    const int a = std::max(lo[r], 0), b = std::min(hi[r], width - 1);
    if (a > b) continue;
    QRgb* row = Row(dst, py);
    std::fill(row + a, row + b + 1, color);
  }
}

QImage KeyedSprite(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage src = picture.convertToFormat(QImage::Format_RGB32);
  // Only the colour bits are compared, so the key ignores the alpha byte.
  const QRgb key = src.pixel(0, src.height() - 1) & 0xFFFFFFu;
  QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = Row(src, y);
    QRgb* o = Row(out, y);
    for (int x = 0; x < src.width(); ++x) {
      const QRgb rgb = in[x] & 0xFFFFFFu;
      // A transparent pixel is 0 in every channel, as the premultiplied format requires for alpha
      // 0.
      o[x] = rgb == key ? 0u : (rgb | 0xFF000000u);
    }
  }
  return out;
}

QImage MaskedSprite(const QImage& frame) {
  if (frame.isNull()) return {};
  return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace vr
