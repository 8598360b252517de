#include <gtest/gtest.h>

#include "render/AppIcon.h"

namespace vr {
namespace {

int Alpha(const QImage& icon, int x, int y) { return qAlpha(icon.pixel(x, y)); }

// Every size is a square with transparent corners round an opaque tile.
TEST(AppIconTest, EachSizeIsATileWithTransparentCorners) {
  for (const int size : kAppIconSizes) {
    SCOPED_TRACE(size);
    const QImage icon = DrawAppIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    const int last = size - 1;
    EXPECT_EQ(Alpha(icon, 0, 0), 0);
    EXPECT_EQ(Alpha(icon, last, 0), 0);
    EXPECT_EQ(Alpha(icon, 0, last), 0);
    EXPECT_EQ(Alpha(icon, last, last), 0);
    int opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) opaque += Alpha(icon, x, y) == 255;
    // The rounded tile covers most of the square, inside its margin.
    EXPECT_GT(opaque, size * size * 6 / 10);
    EXPECT_LT(opaque, size * size);
  }
}

TEST(AppIconTest, TheSmallestSizesKeepWholePixelCells) {
  // At 16 pixels the cells' edges fall on whole pixels: the middle of the
  // top-left cell is one opaque colour, not a blend of two.
  const QImage icon = DrawAppIcon(16);
  EXPECT_EQ(icon.pixel(3, 3), icon.pixel(4, 3));
  EXPECT_EQ(icon.pixel(3, 3), icon.pixel(3, 4));
  EXPECT_EQ(Alpha(icon, 3, 3), 255);
}

}  // namespace
}  // namespace vr
