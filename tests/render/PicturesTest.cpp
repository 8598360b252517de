#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "render/pictures/TPictures.h"

namespace vr {
namespace {

// Colours without their alpha byte, as the pictures' pixels are compared.
constexpr QRgb Rgb24(QRgb c) { return c & 0xFFFFFFu; }
constexpr QRgb Rgb24(int r, int g, int b) { return Rgb24(qRgb(r, g, b)); }
QRgb Rgb24(const QImage& image, int x, int y) { return Rgb24(image.pixel(x, y)); }
QRgb BottomLeft(const QImage& image) { return Rgb24(image, 0, image.height() - 1); }

const QRgb kWhite = Rgb24(255, 255, 255);
const QRgb kTeal = Rgb24(0, 128, 128);

// Pixels the renderer draws: those not of the transparent colour.
int VisiblePixels(const QImage& icon) {
  const QRgb key = BottomLeft(icon);
  int n = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) n += Rgb24(icon, x, y) != key;
  }
  return n;
}

struct TIconCase {
  const char* name;
  std::function<const QImage&(const TPictures&)> get;
  int width, height;
  QImage::Format format;
  int maxColors;  // 16 for the 4-bit icons, 256 for the 8-bit ones, 0 for true colour
  QRgb key;
};

std::vector<TIconCase> IconCases() {
  const auto rgb = QImage::Format_RGB888;
  const auto idx = QImage::Format_Indexed8;
  std::vector<TIconCase> cases = {
      {"imgBuilding", [](const TPictures& p) -> const QImage& { return p.imgBuilding; }, 12, 12, idx, 256, kWhite},
      {"imgDanger", [](const TPictures& p) -> const QImage& { return p.imgDanger; }, 10, 10, idx, 16, kTeal},
      {"imgMine", [](const TPictures& p) -> const QImage& { return p.imgMine; }, 9, 10, idx, 256, kWhite},
      {"imgPortal", [](const TPictures& p) -> const QImage& { return p.imgPortal; }, 10, 10, idx, 256, kWhite},
      {"imgAsterisk", [](const TPictures& p) -> const QImage& { return p.imgAsterisk; }, 10, 9, idx, 16, kWhite},
      {"imgMarker", [](const TPictures& p) -> const QImage& { return p.imgMarker; }, 16, 22, rgb, 0, kWhite},
  };
  for (int k = 0; k < 5; ++k) {
    cases.push_back({"imgRadiation", [k](const TPictures& p) -> const QImage& { return p.imgRadiation[k]; }, 13, 8,
                     rgb, 0, kWhite});
  }
  return cases;
}

TEST(PicturesTest, IconsHaveTheirSizeDepthAndTransparentColour) {
  const TPictures& p = Pictures();
  for (const TIconCase& c : IconCases()) {
    SCOPED_TRACE(c.name);
    const QImage& icon = c.get(p);
    ASSERT_EQ(icon.size(), QSize(c.width, c.height));
    EXPECT_EQ(icon.format(), c.format);
    if (c.maxColors > 0) {
      EXPECT_GT(icon.colorCount(), 1);
      EXPECT_LE(icon.colorCount(), c.maxColors);
    }
    EXPECT_EQ(BottomLeft(icon), c.key);
    // Enough is drawn to be seen, and enough is left out to show the terrain.
    const int visible = VisiblePixels(icon);
    EXPECT_GE(visible, c.width * c.height / 5);
    EXPECT_LE(visible, c.width * c.height * 9 / 10);
  }
}

// The five radiation bands share one sign and differ only in its fill.
TEST(PicturesTest, RadiationSignsDifferOnlyInTheirFill) {
  const TPictures& p = Pictures();
  const QRgb fills[5] = {Rgb24(255, 255, 0), Rgb24(224, 192, 0), Rgb24(192, 128, 0), Rgb24(160, 64, 0),
                         Rgb24(0, 0, 0)};
  const QRgb darkRed = Rgb24(128, 0, 0);
  const QImage& first = p.imgRadiation[0];
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k + 1);
    const QImage& sign = p.imgRadiation[k];
    std::map<QRgb, int> counts;
    for (int y = 0; y < sign.height(); ++y) {
      for (int x = 0; x < sign.width(); ++x) {
        const QRgb c = Rgb24(sign, x, y);
        ++counts[c];
        const bool fill = Rgb24(first, x, y) == fills[0];
        EXPECT_EQ(c == fills[k], fill) << x << "," << y;
        if (!fill) {
          EXPECT_EQ(c, Rgb24(first, x, y)) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(counts.size(), 3u);  // white, dark red, the fill
    EXPECT_GT(counts[darkRed], 0);
    EXPECT_GT(counts[fills[k]], 0);
  }
}

TEST(PicturesTest, TemplateTilesEvery100By75AroundItsBaseColour) {
  const QImage& t = Pictures().Image0;
  ASSERT_EQ(t.size(), QSize(200, 150));
  EXPECT_EQ(t.format(), QImage::Format_RGB888);
  const QRgb base = Rgb24(227, 223, 111);
  std::map<QRgb, int> counts;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const QRgb c = Rgb24(t, x, y);
      ASSERT_EQ(c, Rgb24(t, x % 100, y % 75)) << x << "," << y;
      ++counts[c];
      // The tinting adds this deviation to every terrain colour: keep it gentle.
      EXPECT_LE(std::abs(qRed(c) - 227), 20);
      EXPECT_LE(std::abs(qGreen(c) - 223), 20);
      EXPECT_LE(std::abs(qBlue(c) - 111), 20);
    }
  }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_EQ(most->first, base);
  // A visible grain: a good share of the pixels is lighter or darker.
  EXPECT_GE(200 * 150 - counts[base], 200 * 150 / 5);
  EXPECT_GE(counts.size(), 5u);
}

// The map shows the centred (s - 1) x (s - 1) block of the picture for s from
// 15 to 40, and the side panel its centred 20 x 20 block: the question mark
// must lie wholly inside the smallest of them.
TEST(PicturesTest, UnexploredQuestionMarkFitsTheSmallestCrop) {
  const QImage& e = Pictures().imgEmpty;
  ASSERT_EQ(e.size(), QSize(80, 80));
  EXPECT_EQ(e.format(), QImage::Format_RGB888);
  const QRgb grey = Rgb24(192, 192, 192);
  const QRect smallest(40 - 15 / 2, 40 - 15 / 2, 14, 14);
  int dark = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      const QRgb c = Rgb24(e, x, y);
      if (c == grey) continue;
      EXPECT_TRUE(smallest.contains(x, y)) << x << "," << y;
      if (qGray(c) < 150) {
        ++dark;
        EXPECT_EQ(qRed(c), qBlue(c));  // grey, not coloured
      }
    }
  }
  EXPECT_GE(dark, 20);
}

// The animation restores only each cell's own s x s block before it draws a
// frame, so anything a frame draws outside that block at Scale 15 would stay
// on the screen. These are the frame pixels inside the block at every scale.
struct TFrameCase {
  const char* name;
  std::function<const std::vector<QImage>&(const TPictures&)> get;
  size_t count;
  QRect drawable;
};

TEST(PicturesTest, AnimationFramesStayInsideTheirRedrawnCell) {
  const TPictures& p = Pictures();
  const TFrameCase cases[] = {
      // Portal frames sit at s div 2 - 11 from the cell's redrawn block.
      {"ImageList1", [](const TPictures& q) -> const std::vector<QImage>& { return q.ImageList1; }, 18,
       QRect(5, 5, 11, 11)},
      // Building frames sit at the block's left edge, s - 14 below its top.
      {"ImageList2", [](const TPictures& q) -> const std::vector<QImage>& { return q.ImageList2; }, 7,
       QRect(0, 0, 15, 14)},
  };
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QImage>& frames = c.get(p);
    ASSERT_EQ(frames.size(), c.count);
    std::set<std::string> distinct;
    for (size_t k = 0; k < frames.size(); ++k) {
      SCOPED_TRACE(k);
      const QImage& f = frames[k];
      ASSERT_EQ(f.size(), QSize(16, 16));
      EXPECT_EQ(f.format(), QImage::Format_ARGB32);
      int opaque = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const int a = qAlpha(f.pixel(x, y));
          EXPECT_TRUE(a == 0 || a == 255) << x << "," << y;
          if (a == 0) continue;
          ++opaque;
          EXPECT_TRUE(c.drawable.contains(x, y)) << x << "," << y;
        }
      }
      EXPECT_GE(opaque, 9);
      distinct.insert(std::string(reinterpret_cast<const char*>(f.constBits()), f.sizeInBytes()));
    }
    EXPECT_GE(distinct.size(), 4u);  // it moves
  }
}

// Each animated house is drawn over the static icon at the same place: it
// must hide the icon completely, or the icon's edge would show through.
TEST(PicturesTest, AnimatedHouseCoversTheStaticIcon) {
  const TPictures& p = Pictures();
  const QImage& icon = p.imgBuilding;
  const QRgb key = BottomLeft(icon);
  for (size_t k = 0; k < p.ImageList2.size(); ++k) {
    SCOPED_TRACE(k);
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        if (Rgb24(icon, x, y) != key) {
          EXPECT_EQ(qAlpha(p.ImageList2[k].pixel(x, y)), 255) << x << "," << y;
        }
      }
    }
  }
}

// The pin is drawn with its left edge at the cell centre - 7 and its bottom
// row 2 pixels below the centre; its tip must be that bottom row's only pixel,
// in column 7, and column 0 stays empty: at Scale 15 it lies outside the area
// the next tick restores.
TEST(PicturesTest, MarkerTipIsAtTheBottomCentre) {
  const QImage& m = Pictures().imgMarker;
  ASSERT_EQ(m.size(), QSize(16, 22));
  for (int x = 0; x < 16; ++x) EXPECT_EQ(Rgb24(m, x, 21) != kWhite, x == 7) << x;
  for (int y = 0; y < 22; ++y) EXPECT_EQ(Rgb24(m, 0, y), kWhite) << y;
}

}  // namespace
}  // namespace vr
