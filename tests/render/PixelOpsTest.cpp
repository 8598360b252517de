/*
 * Checks the pixel operations of PixelOps against hand-drawn pictures and against brute-force
 * references computed pixel by pixel. Drawing goes through a TPixels view of a 32-bit image, and
 * reading back through QImage::pixel. Thick segments are built as spans by ThickSegmentSpans and
 * painted by FillSpans. Sprites come from KeyedSprite (one transparent colour) or MaskedSprite
 * (alpha), and Blit paints them. Views can be placed at an origin and clipped to a part, and every
 * operation must respect both.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "render/PixelOps.h"

namespace vr {
namespace {

// Both colours carry a full alpha byte, because pixel() on an RGB32 image reads back opaque and
// the comparisons are exact.
constexpr QRgb kInk = 0xFF102030u;
constexpr QRgb kPaper = 0xFFFFFFFFu;

// RGB32, a format TPixels draws on; the last test shows RGB888 yields an empty view.
QImage Paper(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kPaper);
  return img;
}

// An image drawn as text: '#' is ink, anything else paper.
QImage Picture(std::initializer_list<const char*> rows) {
  // The width comes from the first row, so every row needs at least that many characters.
  const int w = static_cast<int>(std::strlen(*rows.begin()));
  QImage img = Paper(w, static_cast<int>(rows.size()));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < w; ++x)
      if (row[x] == '#') img.setPixel(x, y, kInk);
    ++y;
  }
  return img;
}

// A segment under the 3-pixel pen, as the road links are drawn.
void ThickSegment(const TPixels& dst, int x0, int y0, int x1, int y1, QRgb color) {
  // Offset 0, 0: the spans are already in image coordinates here, while
  // FilledSpansMoveWithTheirOffset shows a nonzero offset translating them.
  FillSpans(dst, ThickSegmentSpans(x0, y0, x1, y1), 0, 0, color);
}

// The same image as text, for failure messages.
std::string Text(const QImage& img) {
  std::string text;
  for (int y = 0; y < img.height(); ++y) {
    text += '\n';
    // Anything that is not exactly kInk prints as paper, so a wrong colour shows as a missing
    // pixel.
    for (int x = 0; x < img.width(); ++x) text += img.pixel(x, y) == kInk ? '#' : '.';
  }
  return text;
}

struct SegmentCase {
  const char* name;
  int x0, y0, x1, y1;
  QImage expected;
};

// A 3 x 3 square swept along the segment's pixels, both ends included. The
// slopes are chosen so that no pixel of the path is a tie.
TEST(PixelOps, ThickSegmentSweepsThePenSquare) {
  // Slope 2/6: at x = 2..7 the path's y is 1.33, 1.67, 2, 2.33, 2.67, 3, rounding to 1, 2, 2, 2,
  // 3, 3. The pens at (1,1) and (2,1) give row 0 its ink at x 0..3.
  const QImage shallow = Picture({"####......",  //
                                  "#######...",  //
                                  "#########.",  //
                                  "..#######.",  //
                                  ".....####.",  //
                                  ".........."});
  // This is the shallow picture mirrored about its main diagonal, as the segment is, since
  // (1,1)-(3,7) is (1,1)-(7,3) with x and y swapped.
  const QImage steep = Picture({"###...", "###...", "####..", "####..", ".###..",  //
                                ".####.", ".####.", "..###.", "..###.", "......"});
  const QImage diagonal = Picture({"###...", "####..", "#####.", ".#####", "..####", "...###"});
  // Each backwards case expects the forward picture: the direction a segment is given in must not
  // change its pixels. In the pen's-edge case the pen spans x -2..0 and y 1..10, so only column 0
  // of rows 1 and 2 falls inside.
  const SegmentCase cases[] = {
      {"a point", 2, 1, 2, 1, Picture({".###.", ".###.", ".###.", "....."})},
      {"horizontal", 1, 1, 4, 1, Picture({"######.", "######.", "######.", "......."})},
      {"vertical, upwards", 1, 4, 1, 1,
       Picture({"###", "###", "###", "###", "###", "###", "..."})},
      {"shallow", 1, 1, 7, 3, shallow},
      {"shallow, backwards", 7, 3, 1, 1, shallow},
      {"steep", 1, 1, 3, 7, steep},
      {"steep, backwards", 3, 7, 1, 1, steep},
      {"diagonal", 1, 1, 4, 4, diagonal},
      {"diagonal, backwards", 4, 4, 1, 1, diagonal},
      {"anti-diagonal", 4, 1, 1, 4,
       Picture({"...###", "..####", ".#####", "#####.", "####..", "###..."})},
      {"clipped on every side", -5, -5, 5, 5,
       Picture({"###..", "####.", "#####", ".####", "..###"})},
      {"clipped, only the pen's edge inside", -1, 2, -1, 9, Picture({".....", "#....", "#...."})},
      {"wholly outside", 20, 20, 30, 25, Picture({".....", "....."})},
      {"horizontal, clipped on the left", 0, 3, -9, 3,
       Picture({"..........", "..........", "##........", "##........", "##........",
                ".........."})},
      {"vertical, clipped above and below", 8, -3, 8, 12,
       Picture({".......###", ".......###", ".......###", ".......###", ".......###"})},
      {"shallow, clipped on the right", 2, 2, 14, 6,
       Picture({"..........", ".####.....", ".#######..", ".#########", "...#######",
                "......####", ".........#", "..........", ".........."})},
  };
  for (const SegmentCase& c : cases) {
    // The image takes the expected picture's size, so the clipped cases are cut at exactly those
    // edges.
    QImage img = Paper(c.expected.width(), c.expected.height());
    ThickSegment(TPixels(img), c.x0, c.y0, c.x1, c.y1, kInk);
    EXPECT_EQ(Text(img), Text(c.expected)) << c.name;
  }
}

// The largest of the x and y distances from a pixel to the nearest point of
// the segment: convex along the segment, so a ternary search finds it.
double ChebyshevToSegment(int px, int py, int x0, int y0, int x1, int y1) {
  // Chebyshev distance from the pixel to the point at parameter t along the segment; t = 0 and t =
  // 1 are the two ends.
  auto at = [&](double t) {
    return std::max(std::abs(px - (x0 + t * (x1 - x0))), std::abs(py - (y0 + t * (y1 - y0))));
  };
  double lo = 0, hi = 1;
  // Each step keeps two thirds of the interval, so after 100 steps it is far below any pixel-sized
  // difference.
  for (int i = 0; i < 100; ++i) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    if (at(a) <= at(b)) hi = b;
    else lo = a;
  }
  return at((lo + hi) / 2);
}

bool InkWithinThePen(const QImage& img, int x0, int y0, int x1, int y1) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == kInk && ChebyshevToSegment(x, y, x0, y0, x1, y1) > 1.5 + 1e-9)
        return false;
  return true;
}

// In every direction: both ends get the whole pen square, and no ink lies
// further from the segment than half a pixel of rounding plus the pen's
// half width.
TEST(PixelOps, ThickSegmentStaysWithinThePenInEveryDirection) {
  const int x0 = 20, y0 = 20;
  // Endpoints stay within 20 ± 14, so the pen covers at most 5..35 and nothing is clipped in the
  // 41 x 41 image.
  for (int dx = -14; dx <= 14; ++dx)
    for (int dy = -14; dy <= 14; ++dy) {
      QImage img = Paper(41, 41);
      const int x1 = x0 + dx, y1 = y0 + dy;
      ThickSegment(TPixels(img), x0, y0, x1, y1, kInk);
      ASSERT_TRUE(InkWithinThePen(img, x0, y0, x1, y1)) << dx << "," << dy;
      // The 3 x 3 squares around both ends must be wholly inked.
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          ASSERT_EQ(img.pixel(x0 + i, y0 + j), kInk) << dx << "," << dy;
          ASSERT_EQ(img.pixel(x1 + i, y1 + j), kInk) << dx << "," << dy;
        }
    }
  // Long segments that pass by or through a small image.
  for (const auto& [a, b, c, d] : {std::array{-100, 50, 100, -50}, std::array{-300, 4, 300, 5},
                                   std::array{5, -1000, 6, 1000}, std::array{-50, -49, 60, 61}}) {
    // The far endpoints lie well outside this 10 x 10 image, yet ink must still stay within the
    // pen of the whole segment and some of it must land.
    QImage img = Paper(10, 10);
    ThickSegment(TPixels(img), a, b, c, d, kInk);
    EXPECT_TRUE(InkWithinThePen(img, a, b, c, d)) << a << "," << b << " " << c << "," << d;
    int inked = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) inked += img.pixel(x, y) == kInk;
    EXPECT_GT(inked, 0) << "each crosses the image: " << a << "," << b << " " << c << "," << d;
  }
}

// The reference below copies a destination pixel only when it lies both in the requested
// destination rectangle and, mapped back, inside the source image. Otherwise the paper must stay.
TEST(PixelOps, CopyRectClipsSourceAndDestinationTogether) {
  QImage src(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.setPixel(x, y, qRgb(x, y, 7));
  struct Case {
    int sx, sy, w, h, dx, dy;
  };
  // These cover negative source corners, a negative destination, a destination past the right edge
  // (x 9 of 6), a rectangle cut by both images, and zero width.
  for (const Case& c : {Case{0, 0, 8, 8, 2, 3}, Case{-3, -2, 8, 8, 0, 0}, Case{4, 4, 8, 8, -2, -1},
                        Case{0, 0, 8, 8, 9, 0}, Case{6, 1, 5, 5, 1, 7}, Case{0, 0, 0, 3, 1, 1}}) {
    QImage dst = Paper(6, 9);
    CopyRect(TConstPixels(src), c.sx, c.sy, c.w, c.h, TPixels(dst), c.dx, c.dy);
    for (int y = 0; y < dst.height(); ++y)
      for (int x = 0; x < dst.width(); ++x) {
        // For Case{-3, -2, ..., 0, 0}, destination (3,2) maps to source (0,0), and destination
        // (0,0) maps to (-3,-2), outside, so it stays paper.
        const int fx = x - c.dx + c.sx, fy = y - c.dy + c.sy;
        const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h &&
                            src.rect().contains(fx, fy);
        ASSERT_EQ(dst.pixel(x, y), inside ? src.pixel(fx, fy) : kPaper)
            << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST(PixelOps, CopyRectWithinOneImageOverlapping) {
  // Green takes x >> 8, so all 300 pixels differ, and a copy that read back already overwritten
  // pixels would be seen.
  QImage img(300, 2, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x) img.setPixel(x, 0, qRgb(x & 255, x >> 8, 0));
  const QImage before = img.copy();
  const TPixels p(img);
  // Source 0..199 and destination 50..249 overlap on the same row.
  CopyRect(TConstPixels(img), 0, 0, 200, 1, p, 50, 0);
  for (int x = 50; x < 250; ++x) ASSERT_EQ(img.pixel(x, 0), before.pixel(x - 50, 0)) << x;

  QImage column(1, 10, QImage::Format_RGB32);
  for (int y = 0; y < 10; ++y) column.setPixel(0, y, qRgb(y, 0, 0));
  const QImage original = column.copy();
  // A shift down and a shift up within one column cover both row orders of an overlapping copy.
  CopyRect(TConstPixels(column), 0, 0, 1, 6, TPixels(column), 0, 3);  // downwards
  for (int y = 3; y < 9; ++y) ASSERT_EQ(column.pixel(0, y), original.pixel(0, y - 3)) << y;
  column = original.copy();
  CopyRect(TConstPixels(column), 0, 3, 1, 6, TPixels(column), 0, 0);  // upwards
  for (int y = 0; y < 6; ++y) ASSERT_EQ(column.pixel(0, y), original.pixel(0, y + 3)) << y;
}

TEST(PixelOps, SpritesLeaveOutTheirTransparentColourOnly) {
  QImage icon(4, 3, QImage::Format_RGB888);
  icon.fill(qRgb(1, 2, 3));
  // The key colour sits at the bottom-left corner, where PicturesTest reads each icon's
  // transparent colour.
  icon.setPixel(0, 2, qRgb(0, 128, 128));  // the transparent colour
  icon.setPixel(3, 0, qRgb(0, 128, 128));
  icon.setPixel(2, 1, qRgb(0, 128, 129));  // one step off: drawn
  const TSprite sprite = KeyedSprite(icon);
  // The last position puts the 4-wide icon at x -4..-1, wholly off the target, so nothing may be
  // drawn.
  for (const QPoint at : {QPoint(3, 4), QPoint(-2, -1), QPoint(8, 8), QPoint(-4, 0)}) {
    QImage dst = Paper(10, 10);
    Blit(TPixels(dst), sprite, at.x(), at.y());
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

// With a mask, only alpha 0 is left out. Any other alpha draws the colour's RGB opaque, with no
// blending.
TEST(PixelOps, FramesDrawEveryPixelTheirMaskKeeps) {
  QImage frame(2, 1, QImage::Format_ARGB32);
  frame.setPixel(0, 0, qRgba(9, 8, 7, 0));
  frame.setPixel(1, 0, qRgba(9, 8, 7, 60));  // any alpha but 0 is drawn, opaque
  QImage dst = Paper(2, 1);
  const TSprite sprite = MaskedSprite(frame);
  Blit(TPixels(dst), sprite, 0, 0);
  EXPECT_EQ(dst.pixel(0, 0), kPaper);
  EXPECT_EQ(dst.pixel(1, 0), qRgb(9, 8, 7));
}

// A sprite's runs draw exactly the pixels that a test of every pixel's
// alpha draws, wherever the target cuts it.
TEST(PixelOps, BlitDrawsWhatAPixelByPixelTestDraws) {
  // Several runs on a row, a row with none, runs at both edges.
  QImage frame(7, 5, QImage::Format_ARGB32);
  frame.fill(Qt::transparent);
  // This gives several runs on one row, a row with no runs, runs touching both edges and
  // single-pixel runs.
  const char* rows[] = {"##.#..#", ".......", "#######", "..###..", "#.#.#.#"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      if (rows[y][x] == '#') frame.setPixel(x, y, qRgba(10 * x, 20 * y, 99, 255));
  const TSprite sprite = MaskedSprite(frame);
  const QImage reference = frame.convertToFormat(QImage::Format_ARGB32);
  struct Case {
    const char* name;
    int w, h, x, y;
  };
  // Setting the target height to 1 at y -1 shows only sprite row 1, which is empty, so nothing may
  // be drawn there.
  const Case cases[] = {
      {"inside", 12, 10, 2, 3},
      {"cut on the left", 12, 10, -3, 2},
      {"cut on the right", 12, 10, 8, 2},
      {"cut at the top", 12, 10, 2, -2},
      {"cut at the bottom", 12, 10, 2, 8},
      {"cut at the corner", 12, 10, -4, -3},
      {"sprite larger than the target", 4, 3, -1, -1},
      {"only its empty row inside", 12, 1, 0, -1},
      {"wholly outside", 12, 10, 12, 0},
  };
  for (const Case& c : cases) {
    QImage dst = Paper(c.w, c.h);
    Blit(TPixels(dst), sprite, c.x, c.y);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const QPoint s(x - c.x, y - c.y);
        const bool drawn = reference.rect().contains(s) && qAlpha(reference.pixel(s)) != 0;
        // The destination is RGB32, so a drawn pixel reads back with alpha FF whatever the frame's
        // alpha was.
        const QRgb expected = drawn ? reference.pixel(s) | 0xFF000000u : kPaper;
        ASSERT_EQ(dst.pixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
  }
}

// A shape measured once and filled at many places is the shape drawn there.
TEST(PixelOps, FilledSpansMoveWithTheirOffset) {
  // The spans are measured once from the origin to (-6,9) and then reused at each offset.
  const std::vector<TSpan> link = ThickSegmentSpans(0, 0, -6, 9);
  for (const QPoint at : {QPoint(7, 1), QPoint(2, -4), QPoint(12, 6), QPoint(-20, 0)}) {
    QImage moved = Paper(10, 8), drawn = Paper(10, 8);
    FillSpans(TPixels(moved), link, at.x(), at.y(), kInk);
    // At (-20,0) the segment lies wholly left of the image, so both images must stay blank.
    ThickSegment(TPixels(drawn), at.x(), at.y(), at.x() - 6, at.y() + 9, kInk);
    EXPECT_EQ(Text(moved), Text(drawn)) << at.x() << "," << at.y();
  }
}

// A picture placed in an image, and a part of it: its own coordinates, and
// nothing drawn outside the part.
TEST(PixelOps, APlacedAndClippedViewKeepsEveryOperationInside) {
  // Picture pixel (0,0) lands at image (5,3). The part covers picture x 2..7 and y 2..6.
  const QPoint origin(5, 3);
  const QRect part(2, 2, 6, 5);                  // picture pixels
  const QRect inImage = part.translated(origin);  // 7..12, 5..9
  const TSprite sprite = KeyedSprite(Picture({"####", "####", ".###"}));
  const QImage source = Picture({"########", "########", "########"});
  const std::pair<const char*, std::function<void(const TPixels&)>> ops[] = {
      {"fill", [](const TPixels& v) { FillRect(v, -50, -50, 200, 200, kInk); }},
      {"outline", [](const TPixels& v) { Outline(v, -1, 0, 9, 6, kInk); }},
      {"copy", [&](const TPixels& v) { CopyRect(TConstPixels(source), 0, 0, 8, 3, v, 0, 4); }},
      {"blit", [&](const TPixels& v) { Blit(v, sprite, 6, 5); }},
      {"segment", [](const TPixels& v) { ThickSegment(v, -3, -7, 15, 12, kInk); }},
      {"straight segment", [](const TPixels& v) { ThickSegment(v, 4, -9, 4, 20, kInk); }},
      {"diagonal segment", [](const TPixels& v) { ThickSegment(v, 0, 0, 12, 12, kInk); }},
  };
  for (const auto& [name, op] : ops) {
    QImage img = Paper(20, 20);
    // The reference draws the same operation on a 40 x 40 image placed at (20,20), so picture
    // point (x,y) is image (x+20, y+20) there and nothing near the part is cut.
    op(TPixels::Placed(img, origin).Clipped(part));
    QImage whole = Paper(40, 40);  // the same drawing with nothing clipped
    op(TPixels::Placed(whole, QPoint(20, 20)));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb expected = inImage.contains(x, y)
                                  ? whole.pixel(x - origin.x() + 20, y - origin.y() + 20)
                                  : kPaper;
        ASSERT_EQ(img.pixel(x, y), expected) << name << " at " << x << "," << y;
      }
  }
  QImage img = Paper(20, 20);
  // Picture (2,2) is the part's corner, at image (7,5). Picture (1,2) lies just left of the part
  // and must be dropped.
  SetPixel(TPixels::Placed(img, origin).Clipped(part), 2, 2, kInk);
  SetPixel(TPixels::Placed(img, origin).Clipped(part), 1, 2, kInk);
  EXPECT_EQ(img.pixel(7, 5), kInk);
  EXPECT_EQ(img.pixel(6, 5), kPaper);
  // A clip rectangle disjoint from the image gives the empty view, whose Bits is null.
  EXPECT_EQ(TPixels(img).Clipped(QRect(30, 30, 5, 5)).Bits, nullptr) << "nothing in common";
}

// Views of formats other than 32-bit are empty. EnsureDirect converts the image to RGB32, and a
// null image stays usable with every operation drawing nothing.
TEST(PixelOps, OtherFormatsGiveAnEmptyView) {
  QImage img(4, 4, QImage::Format_RGB888);
  EXPECT_EQ(TPixels(img).Bits, nullptr);
  FillRect(TPixels(img), 0, 0, 4, 4, kInk);  // nothing to draw on, no crash
  EnsureDirect(img);
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  QImage null;
  EnsureDirect(null);
  ThickSegment(TPixels(null), 0, 0, 5, 5, kInk);
  Blit(TPixels(null), KeyedSprite(Picture({"#."})), 0, 0);
}

}  // namespace
}  // namespace vr
