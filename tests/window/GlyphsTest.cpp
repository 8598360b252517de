/*
 * Checks every toolbar and dialog glyph: each must be a 16 by 16 ARGB32 picture whose pixels are
 * either fully opaque or fully transparent, with enough of each. It also checks the information
 * window's 50 by 50 RGB picture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <utility>

#include "ui/pictures/TGlyphs.h"

namespace vr {
namespace {

TEST(GlyphsTest, GlyphsAreMaskedPicturesOfButtonSize) {
  const TGlyphs& p = Glyphs();
  const std::pair<const char*, const QImage*> glyphs[] = {
      {"BitBtn1Glyph", &p.BitBtn1Glyph}, {"BitBtn2Glyph", &p.BitBtn2Glyph},     {"BitBtn3Glyph", &p.BitBtn3Glyph},
      {"BitBtn4Glyph", &p.BitBtn4Glyph}, {"BitBtn5Glyph", &p.BitBtn5Glyph},     {"BitBtn6Glyph", &p.BitBtn6Glyph},
      {"BitBtn7Glyph", &p.BitBtn7Glyph}, {"bExcelGlyph", &p.bExcelGlyph},       {"bLogisticGlyph", &p.bLogisticGlyph},
      {"OkGlyph", &p.OkGlyph},           {"CancelGlyph", &p.CancelGlyph},
  };
  for (const auto& [name, glyph] : glyphs) {
    SCOPED_TRACE(name);
    ASSERT_EQ(glyph->size(), QSize(16, 16));
    EXPECT_EQ(glyph->format(), QImage::Format_ARGB32);
    int opaque = 0;
    int masked = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const int a = qAlpha(glyph->pixel(x, y));
        opaque += a == 255;
        masked += a == 0;
      }
    }
    // 256 pixels in all, so no pixel has partial alpha.
    EXPECT_EQ(opaque + masked, 256);
    // At least 40 drawn pixels and 20 transparent ones, so a glyph cannot be blank or a solid
    // square.
    EXPECT_GE(opaque, 40);
    EXPECT_GE(masked, 20);
  }
  EXPECT_EQ(p.Form2Image1.size(), QSize(50, 50));
  EXPECT_EQ(p.Form2Image1.format(), QImage::Format_RGB888);
}

}  // namespace
}  // namespace vr
