/*
 * Checks TGeometry and the zoom helpers built on it. TGeometry turns a client size, a scale and a
 * view state into the drawn range of columns and rows, and converts between window pixels and
 * locations. A worked example at 1000 x 700 and scale 20 fixes the basic numbers. Tables cover
 * pixel lookup, placing a location across the seam, scale stops, keeping a centre, and the zoom
 * anchor. Sweeps over widths, scales and pixels check that drawn columns grow evenly and that a
 * zoom keeps each location under its pixel.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "core/map/Coords.h"
#include "core/view/Settings.h"
#include "core/view/TGeometry.h"
#include "ViewAt.h"

namespace vr {
namespace {

using test::Centered;

// The drawn columns and rows, counted as the renderers walk them.
int Columns(const TGeometry& g) {
  int n = 0;
  g.ForEachDrawnCellOfRow(g.Top, [&](int, int) { ++n; });
  return n;
}
// One per drawn row: the full walk visits column Left once in each row.
int Rows(const TGeometry& g) {
  int n = 0;
  g.ForEachDrawnCell([&](int x, int) { n += x == g.Left; });
  return n;
}

// The map area is 729 wide, 271 pixels less than the client, and WindowColumnLeft is ColumnLeft
// moved right by those 271 (391 + 271 = 662). The walks draw one column and one row beyond Right
// and Bottom: 18 + 1 + 19 = 38 columns and 17 + 1 + 18 = 36 rows.
TEST(Geometry, WorkedExample) {
  const TGeometry g(1000, 700, 20, Centered(0, 0));
  ASSERT_TRUE(g.HasMapArea());
  EXPECT_EQ(g.W, 729);
  EXPECT_EQ(g.H, 700);
  EXPECT_EQ(g.HalfCols, 18);
  EXPECT_EQ(g.HalfRows, 17);
  EXPECT_EQ(g.Left, -18);
  EXPECT_EQ(g.Right, 18);
  EXPECT_EQ(g.Top, -17);
  EXPECT_EQ(g.Bottom, 17);
  EXPECT_EQ(Columns(g), 38);  // -18..19
  EXPECT_EQ(Rows(g), 36);     // -17..18
  EXPECT_EQ(g.ColumnLeft(0), 391);
  EXPECT_EQ(g.RowTop(0), 359);
  EXPECT_EQ(g.WindowColumnLeft(0), 662);
  EXPECT_EQ(g.WindowRowTop(0), 359);
}

struct PixelCase {
  int x, y;
  TLocation expected;
};

class MapPixelTest : public ::testing::TestWithParam<PixelCase> {};

// Client 1000 x 700, scale 20, centre 0/0: Left -18, Top -17.
TEST_P(MapPixelTest, MapsToColumnAndRow) {
  const TGeometry g(1000, 700, 20, Centered(0, 0));
  EXPECT_EQ(g.MapPixelToLocation(GetParam().x, GetParam().y), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapPixelTest,
    ::testing::Values(
        PixelCase{670, 365, {0, 0}}, PixelCase{670, 359, {0, -1}}, PixelCase{662, 360, {0, 0}},
        PixelCase{661, 360, {-1, 0}}, PixelCase{681, 379, {0, 0}}, PixelCase{682, 380, {1, 1}},
        // The label margin left of the first column belongs to it.
        PixelCase{290, 100, {-18, -13}}, PixelCase{301, 100, {-18, -13}}, PixelCase{302, 100, {-18, -13}},
        PixelCase{321, 100, {-18, -13}}, PixelCase{322, 100, {-17, -13}},
        PixelCase{kMapPressLeft, 100, {-18, -13}},
        // Above the first row the truncation gives the first row too.
        PixelCase{670, 21, {0, -17}}, PixelCase{670, 39, {0, -17}}, PixelCase{670, 40, {0, -16}}));

// Any x up to 301 is column Left, and that column's cells then run from 302 to 302 + scale - 1.
TEST(Geometry, LabelMarginMapsToFirstColumnAtEveryScale) {
  for (int scale = 15; scale <= 40; scale += 5) {
    const TGeometry g(1000, 700, scale, Centered(3, 0));
    for (int x = kMapPressLeft; x <= 301; ++x)
      EXPECT_EQ(g.MapPixelToLocation(x, 100).X, g.Left) << scale << " " << x;
    EXPECT_EQ(g.MapPixelToLocation(302 + scale - 1, 100).X, g.Left);
    EXPECT_EQ(g.MapPixelToLocation(302 + scale, 100).X, g.Left + 1);
  }
}

// 79 pixels hold one whole 40-pixel column, so HalfCols is 0 and Left equals Right. The walk still
// draws column 7 and column 8.
TEST(Geometry, ScaleFortyOnNarrowWindowDrawsCentreAndNextColumn) {
  const TGeometry g(350, 300, 40, Centered(7, 0));
  EXPECT_EQ(g.W, 79);
  EXPECT_EQ(g.HalfCols, 0);
  EXPECT_EQ(g.Left, 7);
  EXPECT_EQ(g.Right, 7);
  EXPECT_EQ(Columns(g), 2);
}

// One more pixel of width either leaves the count alone or adds a column on each side.
TEST(Geometry, DrawnColumnsChangeInStepsOfTwo) {
  int previous = Columns(TGeometry(272, 700, 20, Centered(0, 0)));
  for (int cw = 273; cw < 1200; ++cw) {
    const int now = Columns(TGeometry(cw, 700, 20, Centered(0, 0)));
    EXPECT_TRUE(now == previous || now == previous + 2) << cw;
    previous = now;
  }
}

struct NoMapCase {
  int cw, ch, scale;
};

class NoMapTest : public ::testing::TestWithParam<NoMapCase> {};

// None of these leaves room for a map or gives a positive scale; the result must still be clamped.
TEST_P(NoMapTest, SkipsTheMapWithoutNegativeSizes) {
  const auto [cw, ch, scale] = GetParam();
  const TGeometry g(cw, ch, scale, Centered(0, 0));
  EXPECT_FALSE(g.HasMapArea());
  EXPECT_GE(g.W, 0);
  EXPECT_GE(g.H, 0);
  EXPECT_GE(g.Scale, 1);
  g.MapPixelToLocation(300, 300);  // must not divide by zero
}

INSTANTIATE_TEST_SUITE_P(Table, NoMapTest,
                         ::testing::Values(NoMapCase{kPanelWidth, 700, 20}, NoMapCase{100, 700, 20},
                                           NoMapCase{0, 0, 20}, NoMapCase{-5, -5, 20},
                                           NoMapCase{1000, 700, 0}, NoMapCase{1000, 700, -7},
                                           NoMapCase{1000, 0, 20},
                                           NoMapCase{INT_MIN, INT_MIN, INT_MIN}));

// Only HasMapArea is asserted; the other calls must simply finish without overflowing.
TEST(Geometry, ExtremeInputsKeepPixelArithmeticInRange) {
  TViewState v = Centered(INT_MAX, INT_MIN);
  v.CurrentX = INT_MIN;
  for (int scale : {1, 15, INT_MAX}) {
    const TGeometry g(INT_MAX, INT_MAX, scale, v);
    EXPECT_TRUE(g.HasMapArea());
    g.ColumnLeft(g.PlaceColumn(v.CurrentX));
    g.RowTop(g.Bottom + 1);
    g.MapPixelToLocation(INT_MAX, INT_MIN);
  }
}

struct PlaceCase {
  int center, clientWidth, scale, location, expected;
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, FindsTheDrawnColumnOfALocation) {
  const auto [center, cw, scale, location, expected] = GetParam();
  const TGeometry g(cw, 700, scale, Centered(center, 0));
  EXPECT_EQ(g.PlaceColumn(location), expected);
}

// Centre 175 at 1000 x 700, scale 20: columns 157..194 are drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceTest,
    ::testing::Values(PlaceCase{175, 1000, 20, 170, 170}, PlaceCase{175, 1000, 20, -170, 190},
                      PlaceCase{175, 1000, 20, -166, 194}, PlaceCase{175, 1000, 20, 180, 180},
                      // Not drawn: the stored value, as the cell formula takes it.
                      PlaceCase{175, 1000, 20, -165, -165}, PlaceCase{175, 1000, 20, 0, 0},
                      // More than a world drawn (-200..201): the first match wins.
                      PlaceCase{0, kPanelWidth + 400, 1, 170, -190}, PlaceCase{0, kPanelWidth + 400, 1, -179, -179},
                      PlaceCase{0, kPanelWidth + 400, 1, 180, -180}));

struct ZoomedScaleCase {
  int scale, steps, expected;
};

class ZoomedScaleTest : public ::testing::TestWithParam<ZoomedScaleCase> {};

// Stops are the multiples of five from 15 to 40. A scale outside the range moves only toward it:
// INT_MAX with -2 goes to 40 and then to 35. A step count of INT_MAX or INT_MIN just ends at 40 or
// 15.
TEST_P(ZoomedScaleTest, StopsAtMultiplesOfFiveWithinTheRange) {
  const auto [scale, steps, expected] = GetParam();
  EXPECT_EQ(ZoomedScale(scale, steps), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomedScaleTest,
    ::testing::Values(ZoomedScaleCase{20, 1, 25}, ZoomedScaleCase{20, -1, 15},
                      ZoomedScaleCase{20, 0, 20}, ZoomedScaleCase{20, 2, 30},
                      ZoomedScaleCase{35, 3, 40}, ZoomedScaleCase{40, 1, 40},
                      ZoomedScaleCase{15, -1, 15}, ZoomedScaleCase{25, -7, 15},
                      // A typed scale between two stops goes to the next stop.
                      ZoomedScaleCase{17, 1, 20}, ZoomedScaleCase{17, -1, 15},
                      ZoomedScaleCase{38, 1, 40}, ZoomedScaleCase{38, -1, 35},
                      ZoomedScaleCase{39, -2, 30},
                      // Outside the range: only a zoom back into it moves.
                      ZoomedScaleCase{10, 1, 15}, ZoomedScaleCase{10, -1, 10},
                      ZoomedScaleCase{-3, 1, 15}, ZoomedScaleCase{100, -1, 40},
                      ZoomedScaleCase{100, 1, 100}, ZoomedScaleCase{INT_MAX, -2, 35},
                      ZoomedScaleCase{INT_MIN, 1, 15}, ZoomedScaleCase{20, INT_MAX, 40},
                      ZoomedScaleCase{20, INT_MIN, 15}));

struct KeepCase {
  int clientWidth, clientHeight, scale;
  TLocation location;
  TPixel at;
  TLocation centre;
};

class CentreKeepingTest : public ::testing::TestWithParam<KeepCase> {};

// The centre is checked by rebuilding the geometry around it and reading the pixel back. WrapCoord
// lets 181 match -179.
TEST_P(CentreKeepingTest, PutsTheLocationUnderThePixel) {
  const KeepCase& c = GetParam();
  const TLocation centre = CentreKeeping(c.clientWidth, c.clientHeight, c.scale, c.location, c.at);
  EXPECT_EQ(centre, c.centre);
  const TLocation under =
      TGeometry(c.clientWidth, c.clientHeight, c.scale, Centered(centre.X, centre.Y))
          .MapPixelToLocation(c.at.X, c.at.Y);
  EXPECT_EQ(WrapCoord(under.X), WrapCoord(c.location.X));
  EXPECT_EQ(WrapCoord(under.Y), WrapCoord(c.location.Y));
}

// Found by trying every centre of the world.
INSTANTIATE_TEST_SUITE_P(
    Table, CentreKeepingTest,
    ::testing::Values(KeepCase{1000, 700, 25, {0, 0}, {670, 365}, {0, 1}},
                      KeepCase{1000, 700, 40, {0, 0}, {670, 365}, {0, 0}},
                      KeepCase{1000, 700, 15, {0, 0}, {670, 365}, {0, 0}},
                      KeepCase{1000, 700, 25, {3, 4}, {735, 450}, {0, 1}},
                      // In the label margin, past the seam.
                      KeepCase{1000, 700, 30, {181, -7}, {290, 30}, {-167, 4}},
                      KeepCase{1000, 700, 15, {-179, 180}, {999, 680}, {159, 159}},
                      KeepCase{350, 200, 40, {10, 10}, {300, 100}, {10, 10}}));

// Pixels are sampled every 7th column and 11th row of the map. Each zoom must land on ZoomedScale,
// report a change exactly when the scale moved, and keep the pixel on the same location up to the
// world wrap.
TEST(Zoom, EveryPixelOfTheMapKeepsItsLocationAtEveryScale) {
  const TViewState from = Centered(175, -3);
  for (int scale = kMinScale; scale <= kMaxScale; ++scale) {
    const TGeometry before(1000, 700, scale, from);
    for (int steps : {-1, 1, 2}) {
      for (int x = kMapPressLeft; x < 1000; x += 7) {
        for (int y = kMapPressTop; y < 700; y += 11) {
          int32_t zoomed = scale;
          TViewState v = from;
          const bool changed = Zoom(zoomed, v, 1000, 700, steps, {x, y});
          ASSERT_EQ(zoomed, ZoomedScale(scale, steps));
          ASSERT_EQ(changed, zoomed != scale);
          const TLocation was = before.MapPixelToLocation(x, y);
          const TLocation now = TGeometry(1000, 700, zoomed, v).MapPixelToLocation(x, y);
          ASSERT_EQ(WrapCoord(now.X), WrapCoord(was.X)) << scale << " " << x << " " << y;
          ASSERT_EQ(WrapCoord(now.Y), WrapCoord(was.Y)) << scale << " " << x << " " << y;
        }
      }
    }
  }
}

TEST(Zoom, AtTheLastStopNothingChanges) {
  struct Case {
    int scale, steps;
  };
  for (const Case c : {Case{40, 1}, Case{15, -1}, Case{40, 3}, Case{20, 0}}) {
    int32_t scale = c.scale;
    TViewState v = Centered(7, -9);
    EXPECT_FALSE(Zoom(scale, v, 1000, 700, c.steps, {670, 365})) << c.scale;
    EXPECT_EQ(scale, c.scale);
    EXPECT_EQ(v.ViewCenterX, 7);
    EXPECT_EQ(v.ViewCenterY, -9);
  }
}

// Centre 0/0 must stay; at scale 20 it puts 670/365 on location 0/0, as the pixel table shows.
TEST(Zoom, FromATypedScaleToTheNextStop) {
  int32_t scale = 17;
  TViewState v = Centered(0, 0);
  ASSERT_TRUE(Zoom(scale, v, 1000, 700, 1, {670, 365}));
  EXPECT_EQ(scale, 20);
  EXPECT_EQ(v.ViewCenterX, 0);
  EXPECT_EQ(v.ViewCenterY, 0);
}

struct AnchorCase {
  const char* name;
  int centreX, currentX, currentY;
  std::optional<TPixel> pointer;
  TPixel expected;
};

class ZoomAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

// Client 1000 x 700, scale 20, the status bar from y 681.
TEST_P(ZoomAnchorTest, PointerOnTheMapElseTheCurrentLocationElseTheCentre) {
  const AnchorCase& c = GetParam();
  TViewState v = Centered(c.centreX, 0);
  v.CurrentX = c.currentX;
  v.CurrentY = c.currentY;
  const TGeometry g(1000, 700, 20, v);
  EXPECT_EQ(ZoomAnchor(g, v, 681, c.pointer), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomAnchorTest,
    ::testing::Values(
        AnchorCase{"pointer on the map", 0, 3, 4, TPixel{670, 365}, {670, 365}},
        AnchorCase{"first map pixel", 0, 3, 4, TPixel{281, 21}, {281, 21}},
        AnchorCase{"last map pixel", 0, 3, 4, TPixel{999, 680}, {999, 680}},
        AnchorCase{"pointer on the panel", 0, 3, 4, TPixel{280, 365}, {732, 449}},
        AnchorCase{"pointer on the labels", 0, 3, 4, TPixel{670, 20}, {732, 449}},
        AnchorCase{"pointer on the status bar", 0, 3, 4, TPixel{670, 681}, {732, 449}},
        AnchorCase{"keys", 0, 3, 4, std::nullopt, {732, 449}},
        AnchorCase{"current under the status bar", 0, 3, 17, std::nullopt, {672, 369}},
        AnchorCase{"current right of the map", 0, 30, 0, std::nullopt, {672, 369}},
        AnchorCase{"current past the seam", 175, -179, 0, std::nullopt, {792, 369}}));

}  // namespace
}  // namespace vr
