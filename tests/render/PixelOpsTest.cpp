#include <gtest/gtest.h>

#include <QImage>
#include <array>

#include "render/PixelOps.h"

namespace vr {
namespace {

constexpr QRgb kInk = 0xFF102030u;
constexpr QRgb kPaper = 0xFFFFFFFFu;

QImage Paper(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kPaper);
  return img;
}

// The pen as documented: a 3 x 3 square stamped on every pixel of the
// Bresenham line, both ends included.
QImage ReferenceSegment(int w, int h, int x0, int y0, int x1, int y1) {
  QImage img = Paper(w, h);
  const auto stamp = [&](int px, int py) {
    for (int j = py - 1; j <= py + 1; ++j)
      for (int i = px - 1; i <= px + 1; ++i)
        if (img.rect().contains(i, j)) img.setPixel(i, j, kInk);
  };
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, x = x0, y = y0;
  for (;;) {
    stamp(x, y);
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
  return img;
}

TEST(PixelOps, ThickSegmentIsTheSweptSquareInEveryDirection) {
  const QPoint from(20, 20);
  for (int dx = -14; dx <= 14; ++dx)
    for (int dy = -14; dy <= 14; ++dy) {
      QImage img = Paper(41, 41);
      ThickSegment(TPixels(img), from.x(), from.y(), from.x() + dx, from.y() + dy, kInk);
      ASSERT_EQ(img, ReferenceSegment(41, 41, from.x(), from.y(), from.x() + dx, from.y() + dy))
          << dx << "," << dy;
    }
}

TEST(PixelOps, ThickSegmentClipsAtTheEdges) {
  for (const auto& [x0, y0, x1, y1] :
       {std::array{-5, -5, 5, 5}, std::array{0, 3, -9, 3}, std::array{8, -3, 8, 12},
        std::array{2, 2, 14, 9}, std::array{-100, 50, 100, -50}}) {
    QImage img = Paper(10, 10);
    ThickSegment(TPixels(img), x0, y0, x1, y1, kInk);
    EXPECT_EQ(img, ReferenceSegment(10, 10, x0, y0, x1, y1)) << x0 << "," << y0;
  }
}

TEST(PixelOps, CopyRectClipsSourceAndDestinationTogether) {
  QImage src(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.setPixel(x, y, qRgb(x, y, 7));
  struct Case {
    int sx, sy, w, h, dx, dy;
  };
  for (const Case& c : {Case{0, 0, 8, 8, 2, 3}, Case{-3, -2, 8, 8, 0, 0}, Case{4, 4, 8, 8, -2, -1},
                        Case{0, 0, 8, 8, 9, 0}, Case{6, 1, 5, 5, 1, 7}, Case{0, 0, 0, 3, 1, 1}}) {
    QImage dst = Paper(6, 9);
    CopyRect(TConstPixels(src), c.sx, c.sy, c.w, c.h, TPixels(dst), c.dx, c.dy);
    for (int y = 0; y < dst.height(); ++y)
      for (int x = 0; x < dst.width(); ++x) {
        const int fx = x - c.dx + c.sx, fy = y - c.dy + c.sy;
        const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h &&
                            src.rect().contains(fx, fy);
        ASSERT_EQ(dst.pixel(x, y), inside ? src.pixel(fx, fy) : kPaper)
            << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST(PixelOps, CopyRectWithinOneImageOverlapping) {
  QImage img(300, 2, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x) img.setPixel(x, 0, qRgb(x & 255, x >> 8, 0));
  const QImage before = img.copy();
  const TPixels p(img);
  CopyRect(TConstPixels(img), 0, 0, 200, 1, p, 50, 0);
  for (int x = 50; x < 250; ++x) ASSERT_EQ(img.pixel(x, 0), before.pixel(x - 50, 0)) << x;

  QImage column(1, 10, QImage::Format_RGB32);
  for (int y = 0; y < 10; ++y) column.setPixel(0, y, qRgb(y, 0, 0));
  const QImage original = column.copy();
  CopyRect(TConstPixels(column), 0, 0, 1, 6, TPixels(column), 0, 3);  // downwards
  for (int y = 3; y < 9; ++y) ASSERT_EQ(column.pixel(0, y), original.pixel(0, y - 3)) << y;
  column = original.copy();
  CopyRect(TConstPixels(column), 0, 3, 1, 6, TPixels(column), 0, 0);  // upwards
  for (int y = 0; y < 6; ++y) ASSERT_EQ(column.pixel(0, y), original.pixel(0, y + 3)) << y;
}

TEST(PixelOps, SpritesLeaveOutTheirTransparentColourOnly) {
  QImage icon(4, 3, QImage::Format_RGB888);
  icon.fill(qRgb(1, 2, 3));
  icon.setPixel(0, 2, qRgb(0, 128, 128));  // the transparent colour
  icon.setPixel(3, 0, qRgb(0, 128, 128));
  icon.setPixel(2, 1, qRgb(0, 128, 129));  // one step off: drawn
  const QImage sprite = KeyedSprite(icon);
  for (const QPoint at : {QPoint(3, 4), QPoint(-2, -1), QPoint(8, 8), QPoint(-4, 0)}) {
    QImage dst = Paper(10, 10);
    Blit(TPixels(dst), TConstPixels(sprite), at.x(), at.y());
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const QPoint s(x - at.x(), y - at.y());
        QRgb expected = kPaper;
        if (QRect(0, 0, 4, 3).contains(s) && s != QPoint(0, 2) && s != QPoint(3, 0))
          expected = icon.pixel(s) | 0xFF000000u;
        ASSERT_EQ(dst.pixel(x, y), expected) << at.x() << "," << at.y() << " at " << x << "," << y;
      }
  }
}

TEST(PixelOps, FramesDrawEveryPixelTheirMaskKeeps) {
  QImage frame(2, 1, QImage::Format_ARGB32);
  frame.setPixel(0, 0, qRgba(9, 8, 7, 0));
  frame.setPixel(1, 0, qRgba(9, 8, 7, 60));  // any alpha but 0 is drawn, opaque
  QImage dst = Paper(2, 1);
  const QImage sprite = MaskedSprite(frame);
  Blit(TPixels(dst), TConstPixels(sprite), 0, 0);
  EXPECT_EQ(dst.pixel(0, 0), kPaper);
  EXPECT_EQ(dst.pixel(1, 0), qRgb(9, 8, 7));
}

TEST(PixelOps, OtherFormatsGiveAnEmptyView) {
  QImage img(4, 4, QImage::Format_RGB888);
  EXPECT_EQ(TPixels(img).bits, nullptr);
  FillRect(img, QRect(0, 0, 4, 4), kInk);  // nothing to draw on, no crash
  EnsureDirect(img);
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  QImage null;
  EnsureDirect(null);
  ThickSegment(TPixels(null), 0, 0, 5, 5, kInk);
  Blit(TPixels(null), TConstPixels(img), 0, 0);
}

}  // namespace
}  // namespace vr
