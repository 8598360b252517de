#include "render/PixelOps.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vr {

namespace {

bool IsDirect(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

// Clips [a, a + n) to [lo, hi); false when nothing is left.
bool ClipSpan(int& a, int& n, int lo, int hi) {
  if (a < lo) {
    n -= lo - a;
    a = lo;
  }
  n = std::min(n, hi - a);
  return n > 0;
}

// The rows of a cell-sized block: each row as two overlapping fixed-size
// moves of n pixels (n <= w <= 2n) instead of a loop with a tail or a library
// call. Source and destination never overlap here.
template <int n>
void CopyShortRows(QRgb* out, qsizetype outStride, const QRgb* in, qsizetype inStride, int w,
                   int h) {
  for (int j = 0; j < h; ++j, out += outStride, in += inStride) {
    std::memcpy(out, in, n * sizeof(QRgb));
    std::memcpy(out + w - n, in + w - n, n * sizeof(QRgb));
  }
}

// A long row to memory that nothing reads back soon: streaming stores skip
// fetching each destination line before overwriting it.
void StreamRow(QRgb* out, const QRgb* in, int w) {
#if defined(__SSE2__)
  int i = 0;
  for (; i < w && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i) out[i] = in[i];
  for (; i + 4 <= w; i += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  for (; i < w; ++i) out[i] = in[i];
#else
  std::memcpy(out, in, static_cast<size_t>(w) * sizeof(QRgb));
#endif
}

}  // namespace

void EnsureDirect(QImage& image) {
  if (!image.isNull() && !IsDirect(image.format())) image.convertTo(QImage::Format_RGB32);
}

void FillRect(const TPixels& dst, int x, int y, int w, int h, QRgb color) {
  if (!ClipSpan(x, w, dst.Left, dst.Right()) || !ClipSpan(y, h, dst.Top, dst.Bottom())) return;
  for (int j = y; j < y + h; ++j) {
    QRgb* row = dst.At(x, j);
    std::fill(row, row + w, color);
  }
}

void SetPixel(const TPixels& dst, int x, int y, QRgb color) {
  if (dst.Contains(x, y)) *dst.At(x, y) = color;
}

void Outline(const TPixels& dst, int x1, int y1, int x2, int y2, QRgb color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  FillRect(dst, x1, y1, x2 - x1 + 1, 1, color);
  FillRect(dst, x1, y2, x2 - x1 + 1, 1, color);
  FillRect(dst, x1, y1, 1, y2 - y1 + 1, color);
  FillRect(dst, x2, y1, 1, y2 - y1 + 1, color);
}

void CopyRect(const TConstPixels& src, int sx, int sy, int w, int h, const TPixels& dst, int dx,
              int dy, TCopy mode) {
  // Clip against the source and the destination, moving both ends together.
  const auto clip = [](int& s, int& d, int& n, int srcLo, int srcHi, int dstLo, int dstHi) {
    const int lead = std::max({0, srcLo - s, dstLo - d});
    s += lead;
    d += lead;
    n = std::min({n - lead, srcHi - s, dstHi - d});
    return n > 0;
  };
  if (!clip(sx, dx, w, src.Left, src.Right(), dst.Left, dst.Right()) ||
      !clip(sy, dy, h, src.Top, src.Bottom(), dst.Top, dst.Bottom()))
    return;
  const size_t bytes = static_cast<size_t>(w) * sizeof(QRgb);
  const bool same = static_cast<const void*>(src.Bits) == static_cast<const void*>(dst.Bits);
  if (same) {
    // Within one image the rows may overlap: top down or bottom up as needed.
    if (dy <= sy)
      for (int j = 0; j < h; ++j) std::memmove(dst.At(dx, dy + j), src.At(sx, sy + j), bytes);
    else
      for (int j = h - 1; j >= 0; --j)
        std::memmove(dst.At(dx, dy + j), src.At(sx, sy + j), bytes);
    return;
  }
  QRgb* out = dst.At(dx, dy);
  const QRgb* in = src.At(sx, sy);
  if (mode == TCopy::Streaming) {
    for (int j = 0; j < h; ++j, out += dst.Stride, in += src.Stride) StreamRow(out, in, w);
#if defined(__SSE2__)
    _mm_sfence();
#endif
    return;
  }
  if (w >= 16 && w <= 32)
    CopyShortRows<16>(out, dst.Stride, in, src.Stride, w, h);
  else if (w >= 8 && w < 16)
    CopyShortRows<8>(out, dst.Stride, in, src.Stride, w, h);
  else
    for (int j = 0; j < h; ++j, out += dst.Stride, in += src.Stride) std::memcpy(out, in, bytes);
}

std::vector<TSpan> ThickSegmentSpans(int x0, int y0, int x1, int y1) {
  // The path is monotone and 8-connected, so the square swept along it
  // covers one contiguous run of columns on each row.
  const int top = std::min(y0, y1) - 1, rows = std::abs(y1 - y0) + 3;
  std::vector<int> lo(rows, INT_MAX), hi(rows, INT_MIN);
  const auto cover = [&](int x, int y) {  // the 3 x 3 square centred on (x, y)
    for (int r = y - 1 - top; r <= y + 1 - top; ++r) {
      lo[r] = std::min(lo[r], x - 1);
      hi[r] = std::max(hi[r], x + 1);
    }
  };
  // Bresenham's path from (x0, y0) to (x1, y1).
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
  std::vector<TSpan> spans;
  spans.reserve(rows);
  for (int r = 0; r < rows; ++r) spans.push_back({lo[r], top + r, hi[r] - lo[r] + 1});
  return spans;
}

void FillSpans(const TPixels& dst, std::span<const TSpan> spans, int dx, int dy, QRgb color) {
  for (const TSpan& s : spans) {
    const int y = s.Y + dy;
    if (y < dst.Top || y >= dst.Bottom()) continue;
    int x = s.X + dx, w = s.Width;
    if (!ClipSpan(x, w, dst.Left, dst.Right())) continue;
    QRgb* row = dst.At(x, y);
    std::fill(row, row + w, color);
  }
}

namespace {

// A w x h sprite whose pixel (x, y) is drawn as `drawn(x, y)` where that
// has a value.
template <class Drawn>
TSprite MakeSprite(int w, int h, Drawn drawn) {
  TSprite sprite{w, h, std::vector<QRgb>(static_cast<size_t>(w) * h), {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::optional<QRgb> p = drawn(x, y);
      if (!p) continue;
      sprite.Pixels[static_cast<size_t>(y) * w + x] = *p;
      // A drawn pixel just after the last run lengthens it.
      TSpan* last = sprite.Opaque.empty() ? nullptr : &sprite.Opaque.back();
      if (last && last->Y == y && last->X + last->Width == x)
        ++last->Width;
      else
        sprite.Opaque.push_back({x, y, 1});
    }
  return sprite;
}

}  // namespace

TSprite KeyedSprite(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage src = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb key = src.pixel(0, src.height() - 1) & 0xFFFFFFu;
  const TConstPixels in(src);
  return MakeSprite(src.width(), src.height(), [&](int x, int y) -> std::optional<QRgb> {
    const QRgb rgb = *in.At(x, y) & 0xFFFFFFu;
    if (rgb == key) return std::nullopt;
    return rgb | 0xFF000000u;
  });
}

TSprite MaskedSprite(const QImage& frame) {
  if (frame.isNull()) return {};
  const QImage src = frame.convertToFormat(QImage::Format_ARGB32);
  const TConstPixels in(src);
  return MakeSprite(src.width(), src.height(), [&](int x, int y) -> std::optional<QRgb> {
    const QRgb p = *in.At(x, y);
    if (qAlpha(p) == 0) return std::nullopt;
    return p | 0xFF000000u;
  });
}

void Blit(const TPixels& dst, const TSprite& sprite, int x, int y) {
  for (const TSpan& run : sprite.Opaque) {
    const int dy = y + run.Y;
    if (dy < dst.Top || dy >= dst.Bottom()) continue;
    int dx = x + run.X, w = run.Width;
    if (!ClipSpan(dx, w, dst.Left, dst.Right())) continue;
    const QRgb* in = sprite.Pixels.data() + static_cast<size_t>(run.Y) * sprite.Width + (dx - x);
    std::copy(in, in + w, dst.At(dx, dy));
  }
}

}  // namespace vr
