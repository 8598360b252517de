/*
 * Tests how the minimap maps window pixels to world locations and how it moves. The checks cover
 * scrolling, where the origin wraps, arrow hit areas, the click area and the frame drawn for the
 * main view's region. MiniAt builds a view state that sets only the minimap origin, and Centered
 * sets the view centre. Origins and canvas sizes near INT_MIN and INT_MAX show the arithmetic does
 * not overflow. Expected locations are folded with WrapCoord after widening to int64_t.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "core/map/Coords.h"
#include "core/view/MinimapGeometry.h"
#include "ViewAt.h"

namespace vr {
namespace {

using test::Centered;

// Only the minimap origin is set; every other field keeps its default, so a view centre of 0 can
// be checked after a scroll.
TViewState MiniAt(int x, int y) {
  TViewState v;
  v.MiniOriginX = x;
  v.MiniOriginY = y;
  return v;
}

TEST(Minimap, MiniLeftAndPixelMappingAgree) {
  // INT_MAX and INT_MIN are included as origins; the expected value adds i in int64_t, so
  // MiniLeft(v) + i cannot overflow before it is wrapped.
  for (int origin : {0, 180, -180, 170, -65, 359, -1000, INT_MAX, INT_MIN}) {
    const TViewState v = MiniAt(origin, origin);
    for (int i = 0; i < kMiniSize; ++i) {
      const TLocation l = MinimapPixelToLocation(v, kMiniLeft + i, kMiniTop + i);
      EXPECT_EQ(l.X, WrapCoord(int64_t{MiniLeft(v)} + i)) << origin << " " << i;
      EXPECT_EQ(l.Y, WrapCoord(int64_t{MiniTop(v)} + i)) << origin << " " << i;
    }
  }
}

struct MiniPixelCase {
  int origin, windowX, expected;
};

class MiniPixelTest : public ::testing::TestWithParam<MiniPixelCase> {};

TEST_P(MiniPixelTest, ShowsLocation) {
  const auto [origin, x, expected] = GetParam();
  // The window Y is the window X plus 25, so a single table value gives both coordinates. With
  // origin 0, pixel 136 shows 0 and 259 shows 123. With origin 180, pixel 259 shows 180 + 123 =
  // 303, which wraps to -57.
  EXPECT_EQ(MinimapPixelToLocation(MiniAt(origin, origin), x, x + 25).X, expected);
  EXPECT_EQ(MinimapPixelToLocation(MiniAt(origin, origin), x, x + 25).Y, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MiniPixelTest,
                         ::testing::Values(MiniPixelCase{0, 11, -125}, MiniPixelCase{0, 136, 0},
                                           MiniPixelCase{0, 259, 123}, MiniPixelCase{180, 259, -57},
                                           MiniPixelCase{180, 11, 55}, MiniPixelCase{180, 136, 180},
                                           MiniPixelCase{180, 137, -179}));

struct ScrollCase {
  int origin, step, expected;
};

class ScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, WrapsTheOrigin) {
  // Each step is added to the origin and the result is wrapped. 170 + 20 = 190 becomes -170, while
  // 160 + 20 = 180 stays 180, so 180 is kept and -180 is not. The view centre is left at 0.
  const auto [origin, step, expected] = GetParam();
  TViewState v = MiniAt(origin, origin);
  ScrollMinimap(v, step, step);
  EXPECT_EQ(v.MiniOriginX, expected);
  EXPECT_EQ(v.MiniOriginY, expected);
  EXPECT_EQ(v.ViewCenterX, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollTest,
                         ::testing::Values(ScrollCase{170, 20, -170}, ScrollCase{-170, -20, 170},
                                           ScrollCase{160, 20, 180}, ScrollCase{0, -20, -20},
                                           ScrollCase{INT_MAX, 20,
                                                      WrapCoord(int64_t{INT_MAX} + 20)}));

struct ArrowCase {
  int x, y;
  std::optional<TScrollStep> step;
};

class ArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowTest, HitsTheArrowArea) {
  // Corner areas give diagonal steps and edge areas give single-axis steps. 261/160 gives nothing
  // because it lies in the click area checked below, while 262/160 is already the right arrow.
  EXPECT_EQ(MinimapArrowAt(GetParam().x, GetParam().y), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArrowTest,
    ::testing::Values(
        ArrowCase{1, 26, TScrollStep{-20, -20}}, ArrowCase{10, 35, TScrollStep{-20, -20}},
        ArrowCase{270, 26, TScrollStep{20, -20}}, ArrowCase{262, 35, TScrollStep{20, -20}},
        ArrowCase{1, 295, TScrollStep{-20, 20}}, ArrowCase{270, 295, TScrollStep{20, 20}},
        ArrowCase{126, 26, TScrollStep{0, -20}}, ArrowCase{144, 34, TScrollStep{0, -20}},
        ArrowCase{135, 295, TScrollStep{0, 20}}, ArrowCase{1, 160, TScrollStep{-20, 0}},
        ArrowCase{270, 160, TScrollStep{20, 0}}, ArrowCase{262, 160, TScrollStep{20, 0}},
        // Outside every area, or inside the minimap interior that takes precedence.
        ArrowCase{0, 26, std::nullopt}, ArrowCase{11, 30, std::nullopt},
        ArrowCase{145, 30, std::nullopt}, ArrowCase{135, 35, std::nullopt},
        ArrowCase{261, 160, std::nullopt}, ArrowCase{261, 286, std::nullopt},
        ArrowCase{12, 37, std::nullopt}, ArrowCase{5, 150, std::nullopt}));

TEST(Minimap, ClickAreaBounds) {
  // The click area is inclusive at both corners, 12/37 and 261/286; one pixel past either corner
  // on either axis is outside.
  EXPECT_TRUE(InMinimapClickArea(12, 37));
  EXPECT_TRUE(InMinimapClickArea(261, 286));
  EXPECT_FALSE(InMinimapClickArea(11, 37));
  EXPECT_FALSE(InMinimapClickArea(12, 36));
  EXPECT_FALSE(InMinimapClickArea(262, 286));
  EXPECT_FALSE(InMinimapClickArea(261, 287));
}

// The canvas size, the view centre, the scale and the origins are all pushed to int limits, and
// every frame edge must still fall within 1..kMiniSize.
TEST(Minimap, RegionFrameOfExtremeGeometryStaysOnTheMinimap) {
  for (int origin : {0, INT_MIN, INT_MAX}) {
    TViewState v = Centered(INT_MAX, INT_MIN);
    v.MiniOriginX = origin;
    // ~0 is -1, ~INT_MIN is INT_MAX and ~INT_MAX is INT_MIN, so Y always takes a value far from X.
    v.MiniOriginY = ~origin;  // the other extreme
    for (int scale : {1, 15, INT_MAX}) {
      const TRegionFrame f = MinimapRegionFrame(TGeometry(INT_MAX, INT_MAX, scale, v), v);
      for (int edge : {f.X1, f.Y1, f.X2, f.Y2}) {
        EXPECT_GE(edge, 1) << origin << " " << scale;
        EXPECT_LE(edge, kMiniSize) << origin << " " << scale;
      }
    }
  }
}

struct FrameCase {
  const char* name;
  int cw, ch, scale, centerX, centerY, miniX, miniY;
  TRegionFrame expected;
};

class RegionFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(RegionFrameTest, FoldsAndClamps) {
  const FrameCase& c = GetParam();
  TViewState v = Centered(c.centerX, c.centerY);
  v.MiniOriginX = c.miniX;
  v.MiniOriginY = c.miniY;
  EXPECT_EQ(MinimapRegionFrame(TGeometry(c.cw, c.ch, c.scale, v), v), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegionFrameTest,
    ::testing::Values(FrameCase{"centred", 1000, 700, 20, 0, 0, 0, 0, {107, 108, 143, 142}},
                      // MLeft 170, Left -175: shifted by a turn of the world, not -345.
                      FrameCase{
                          "past the edge", 1000, 700, 20, -157, 0, -65, 0, {15, 108, 51, 142}},
                      // HalfCols 157 is wider than the minimap: clamped on both sides.
                      FrameCase{"wider", 5000, 700, 15, 0, 0, 0, 0, {1, 102, 249, 148}},
                      // Left 175 lies 300 columns right of MLeft -125: folded to -60, a line.
                      FrameCase{"outside", 500, 400, 20, 180, 0, 0, 0, {1, 115, 1, 135}},
                      FrameCase{"below", 500, 400, 20, 0, 120, 0, 0, {120, 235, 130, 249}}),
    [](const auto& info) {
      // Parameterized test names may contain only letters, digits and underscores, so spaces in
      // the case names become underscores.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
}  // namespace vr
