#include <gtest/gtest.h>

#include "render/TMinimapRulers.h"

namespace vr {
namespace {

constexpr QRgb kGrey = 0xC0C0C0u;
constexpr QRgb kBlack = 0x000000u;

// Reads a strip as if it were the top one: `along` the strip, `across` from
// the edge away from the minimap.
struct StripView {
  const QImage& image;
  bool horizontal;
  bool tickAtZero;  // the tick on row (column) 0
  QRgb At(int along, int across) const {
    const int a = tickAtZero ? 8 - across : across;
    return (horizontal ? image.pixel(along, a) : image.pixel(a, along)) & 0xFFFFFFu;
  }
};

class RulerTest : public ::testing::TestWithParam<int> {
 protected:
  static const TMinimapRulers& Rulers() {
    static const TMinimapRulers rulers;
    return rulers;
  }
  StripView Strip() const {
    const TMinimapRulers& r = Rulers();
    switch (GetParam()) {
      case 0:
        return {r.ImgMiniTop, true, false};
      case 1:
        return {r.ImgMiniBottom, true, true};
      case 2:
        return {r.ImgMiniLeft, false, false};
      default:
        return {r.ImgMiniRight, false, true};
    }
  }
};

TEST_P(RulerTest, TicksAtMultiplesOfTwentyOnTheMinimapSide) {
  const StripView s = Strip();
  for (int p = 0; p < TMinimapRulers::kLength; ++p)
    EXPECT_EQ(s.At(p, 8), p % 20 == 0 ? kBlack : kGrey) << p;
}

TEST_P(RulerTest, LabelsBesideEveryTickAndABlankLineEachSide) {
  const StripView s = Strip();
  for (int p = 0; p < TMinimapRulers::kLength; ++p) {
    EXPECT_EQ(s.At(p, 0), kGrey) << p;
    EXPECT_EQ(s.At(p, 7), kGrey) << p;
  }
  for (int t = 20; t < TMinimapRulers::kLength - 20; t += 20) {
    int first = -1, last = -1;
    for (int p = t - 10; p < t + 10; ++p)
      for (int a = 1; a <= 6; ++a)
        if (s.At(p, a) == kBlack) {
          if (first < 0) first = p;
          last = p;
        }
    ASSERT_GE(first, 0) << t;
    // Centred on its tick.
    EXPECT_LE(std::abs((t - first) - (last - t)), 1) << t;
  }
}

TEST_P(RulerTest, RepeatsEveryWorld) {
  const StripView s = Strip();
  for (int p = 0; p + 360 < TMinimapRulers::kLength; ++p)
    for (int a = 0; a < 9; ++a) ASSERT_EQ(s.At(p, a), s.At(p + 360, a)) << p << "," << a;
}

INSTANTIATE_TEST_SUITE_P(Strips, RulerTest, ::testing::Values(0, 1, 2, 3));

TEST(Rulers, SideLabelsReadFromTopToBottom) {
  const TMinimapRulers r;
  // Turned a quarter clockwise: the top row of the text becomes the right
  // column of the label on the left strip.
  for (int p = 0; p < TMinimapRulers::kLength; ++p)
    for (int a = 0; a < 6; ++a)
      ASSERT_EQ(r.ImgMiniTop.pixel(p, 1 + a), r.ImgMiniLeft.pixel(6 - a, p)) << p << "," << a;
}

TEST(Rulers, DifferentCoordinatesDifferentLabels) {
  const TMinimapRulers r;
  const auto label = [&](int tick) { return r.ImgMiniTop.copy(tick - 10, 1, 20, 6); };
  EXPECT_NE(label(180), label(200));  // 0 and 20
  EXPECT_NE(label(160), label(200));  // -20 and 20
  EXPECT_NE(label(360), label(380));  // 180 and -160
  EXPECT_EQ(label(380), label(20));
}

}  // namespace
}  // namespace vr
