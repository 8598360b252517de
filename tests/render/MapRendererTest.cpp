/*
 * Tests for the main map picture. Each test sets the fixture's settings_, map_ cells and view_,
 * calls Draw(), then reads pixels of imgPart_ (the picture) or window_ (the target it is copied
 * into) through Rgb24 and compares them with colours worked out from the settings, from TilePixel
 * for terrain, or from the TTestPictures icons. Geometry() gives the column and row layout for the
 * current Scale and view centre, so tests that change the scale read it again afterwards.
 * Parameterised suites walk tables of terrain, road link, icon and scale cases.
 */
#include <QColor>

#include "core/map/Coords.h"
#include "render/PixelOps.h"
#include "tests/render/RenderFixture.h"

namespace vr::test {
namespace {

class MapRendererTest : public MapViewFixture {
 protected:
  // Every test starts from a 1000 by 700 surface unless it calls Resize. The current location is
  // placed far from the probed cells so that its highlight squares never cover them.
  MapRendererTest() {
    Resize(1000, 700);
    view_.CurrentX = view_.CurrentY = 100;  // out of view unless a test moves it
  }

  // Reads the picture at picture coordinates, not window coordinates.
  // DrawnAtItsPlaceInTheTargetAsOnItsOwn shows that picture pixel (x, y) lands at window pixel
  // (kPanelWidth + x, y).
  QRgb Part(int x, int y) const { return Rgb24(imgPart_, x, y); }
  // Expected road and grid colours come from the settings and are reduced with Rgb24 in the same
  // way as the pixels they are compared with.
  QRgb Road() const { return Rgb24(ToQRgb(settings_.ColorRoad)); }
  QRgb Grid() const { return Rgb24(ToQRgb(settings_.ColorGrid)); }
};

// One table row: the terrain index given to Explore, whether the cell has a dome, and the blue
// value TilePixel expects for that tile.
struct TerrainCase {
  int terrain;
  bool dome;
  int blue;
};

class TerrainTest : public MapRendererTest, public ::testing::WithParamInterface<TerrainCase> {};

// The expected colour is TilePixel of the screen position itself. The same cell therefore has to
// show different texture pixels when the scale or the view centre changes, which means the texture
// is not tied to the cell.
TEST_P(TerrainTest, TileTextureIsFixedToTheScreen) {
  const auto [terrain, dome, blue] = GetParam();
  settings_.ShowGrid = false;
  for (int scale : {15, 20, 25, 40}) {
    settings_.Scale = scale;
    // Cells at several screen positions, so the offsets X0 mod 100 and
    // Y0 mod 75 take different values; the location is moved with the view.
    for (int centre : {0, 7, -33}) {
      view_.ViewCenterX = view_.ViewCenterY = centre;
      const TGeometry g = Geometry();
      // This is the last column that fits whole right of the row-label margin. For example, if W -
      // kLabelMarginLeft were 930 at scale 20, then 46 columns fit and lastWhole is Left + 45.
      const int lastWhole = g.Left + (g.W - kLabelMarginLeft) / scale - 1;
      for (int col : {g.Left, g.Left + 3, lastWhole}) {
        const int row = g.Top + 2;
        Explore(col, row, terrain);
        map_->SetDome(col, row, dome);
        Draw();
        const int x0 = g.ColumnLeft(col), y0 = g.RowTop(row);
        // Probes the four corner pixels of the cell and one near the top middle. With the grid
        // off, the last row and column (scale - 1) belong to the tile as well.
        for (const auto& [dx, dy] : {std::pair{0, 0},
                                     {scale - 1, 0},
                                     {0, scale - 1},
                                     {scale - 1, scale - 1},
                                     {scale / 2, 3}})
          ASSERT_EQ(Part(x0 + dx, y0 + dy), TilePixel(g, col, row, x0 + dx, y0 + dy, blue))
              << "scale " << scale << " centre " << centre << " col " << col;
        // Clearing keeps exactly one explored cell per iteration, so tiles from earlier columns
        // cannot be mistaken for this one.
        map_->Clear();
      }
    }
  }
}

// The last two rows expect kBlueDome for terrains 2 and 0, so a dome replaces whatever terrain the
// cell has.
INSTANTIATE_TEST_SUITE_P(
    Table, TerrainTest,
    ::testing::Values(TerrainCase{0, false, kBlueOther}, TerrainCase{1, false, kBlueRock},
                      TerrainCase{2, false, kBlueGrass}, TerrainCase{3, false, kBlueSand},
                      TerrainCase{2, true, kBlueDome}, TerrainCase{0, true, kBlueDome}));

// Unexplored cells show the question-mark picture, whose test pixels are a gradient qRgb(o + a, o
// + b, 200). The picture covers only scale - 1 pixels each way, so the last row and column stay in
// the background colour.
TEST_F(MapRendererTest, UnexploredBlockLeavesLastRowAndColumnInBackground) {
  settings_.ShowGrid = false;
  for (int scale : {15, 20, 25, 40}) {
    settings_.Scale = scale;
    map_->SetDome(1, 1, true);  // unexplored: the question mark, not the dome tile
    map_->SetTerrain(1, 1, 2);
    Draw();
    const TGeometry g = Geometry();
    // o centres the gradient on a scale-independent value. Scale 15 gives o = 33, scale 20 gives o
    // = 30 and scale 40 gives o = 20.
    const int x0 = g.ColumnLeft(1), y0 = g.RowTop(1), o = 40 - scale / 2;
    for (int a : {0, 5, scale - 2})
      for (int b : {0, 7, scale - 2})
        EXPECT_EQ(Part(x0 + a, y0 + b), Rgb24(qRgb(o + a, o + b, 200))) << scale;
    for (int k : {0, scale / 2, scale - 1}) {
      EXPECT_EQ(Part(x0 + scale - 1, y0 + k), Rgb24(kBackground)) << scale;
      EXPECT_EQ(Part(x0 + k, y0 + scale - 1), Rgb24(kBackground)) << scale;
    }
  }
}

TEST_F(MapRendererTest, GridLinesOnTheLastPixelRowAndColumn) {
  // Scale 40 at W = H = 155: columns and rows -1..2 are drawn; the last one
  // starts at 151 and the lines stop before it.
  Resize(kPanelWidth + 155, 155);
  // With this scale and surface size, Left and Top come out as -1. The ASSERTs below pin that down
  // before any pixel is probed.
  settings_.Scale = 40;
  // The explored block reaches one cell past the visible columns and rows on every side, so every
  // drawn cell has a rock tile.
  for (int x = -2; x <= 3; ++x)
    for (int y = -2; y <= 3; ++y) Explore(x, y, 1);
  Draw();
  const TGeometry g = Geometry();
  ASSERT_EQ(g.Left, -1);
  ASSERT_EQ(g.Top, -1);
  for (int col = g.Left; col <= g.Right + 1; ++col) {
    // The vertical grid line of a column lies one pixel left of its first pixel, in the last
    // column of the previous cell.
    const int gx = g.ColumnLeft(col) - 1;
    for (int y : {19, 60, 138}) EXPECT_EQ(Part(gx, y), Grid()) << col << " " << y;
    // Above y 17 the vertical lines do not reach. Part(30, 18), checked below, shows the same for
    // the horizontal direction.
    EXPECT_NE(Part(gx, 17), Grid()) << col;
    // At y 140 the grid column shows the tile of the cell to its left in row 2 instead of the
    // line, so the lines stop above the last row.
    if (col > g.Left) {
      EXPECT_EQ(Part(gx, 140), TilePixel(g, col - 1, 2, gx, 140, kBlueRock)) << col;
    }
  }
  EXPECT_NE(Part(30, 18), Grid());
  for (int row = g.Top; row <= g.Bottom + 1; ++row) {
    const int gy = g.RowTop(row) - 1;
    for (int x : {31, 100, 150}) EXPECT_EQ(Part(x, gy), Grid()) << row << " " << x;
    if (row > g.Top) {
      // In the same way, the horizontal lines stop before x 152, where the tile of column 2 shows
      // through.
      EXPECT_EQ(Part(152, gy), TilePixel(g, 2, row - 1, 152, gy, kBlueRock)) << row;
    }
  }
  // Inside a cell there is no grid.
  EXPECT_EQ(Part(g.ColumnLeft(0) + 5, g.RowTop(0) + 5),
            TilePixel(g, 0, 0, g.ColumnLeft(0) + 5, g.RowTop(0) + 5, kBlueRock));

  // With the grid off, the pixel that held the vertical line belongs to the tile of column 0.
  settings_.ShowGrid = false;
  Draw();
  EXPECT_EQ(Part(g.ColumnLeft(1) - 1, 60), TilePixel(g, 0, 0, g.ColumnLeft(1) - 1, 60, kBlueRock));
}

// Road links, each from the centre of location (x, y) (scale 20, h = 10).
// The location sits at column Left + 5, row Top + 5 inside the window, or in
// the first column / row for the edge cases.
struct LinkCase {
  // The name also becomes the parameterised test's suffix.
  const char* name;
  int col, row;      // the road location, relative to Left / Top
  int dx, dy;        // its neighbour
  int endDx, endDy;  // the segment's end, relative to the cell origin
};

class RoadTest : public MapRendererTest, public ::testing::WithParamInterface<LinkCase> {};

// A single road location draws no half link. The segment appears only once the neighbour also has
// a road, and then it runs from the cell centre to the end given in the table.
TEST_P(RoadTest, DrawsTheLinkToItsEndOnlyWhenBothHaveRoads) {
  const LinkCase& c = GetParam();
  settings_.ShowGrid = false;
  const TGeometry g = Geometry();
  const int x = g.Left + c.col, y = g.Top + c.row;
  const int x0 = g.ColumnLeft(x), y0 = g.RowTop(y), h = g.Scale / 2;
  const int cx = x0 + h, cy = y0 + h, ex = x0 + c.endDx, ey = y0 + c.endDy;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) Explore(x + i, y + j, 0);

  map_->SetRoad(x, y, true);
  Draw();
  // This is the midpoint of the future segment, sampled while the neighbour has no road yet.
  const QRgb alone = Part((cx + ex) / 2, (cy + ey) / 2);
  EXPECT_NE(alone, Road()) << c.name;

  map_->SetRoad(x + c.dx, y + c.dy, true);
  Draw();
  EXPECT_EQ(Part(cx, cy), Road()) << c.name;
  EXPECT_EQ(Part((cx + ex) / 2, (cy + ey) / 2), Road()) << c.name;
  EXPECT_EQ(Part(ex, ey), Road()) << c.name;
  // Three pixels wide across the segment.
  if (c.dy == 0) {
    EXPECT_EQ(Part((cx + ex) / 2, cy - 1), Road()) << c.name;
    EXPECT_EQ(Part((cx + ex) / 2, cy + 1), Road()) << c.name;
    EXPECT_NE(Part((cx + ex) / 2, cy + 2), Road()) << c.name;
  }
  // Nothing beyond the end point (the pen reaches one pixel past it).
  const int sx = ex > cx ? 1 : ex < cx ? -1 : 0, sy = ey > cy ? 1 : ey < cy ? -1 : 0;
  EXPECT_NE(Part(ex + 2 * sx, ey + 2 * sy), Road()) << c.name;
}

// At scale 20 (h = 10): interior links end in the neighbour's centre, links
// that leave the window at the cell's edge or corner.
INSTANTIATE_TEST_SUITE_P(Table, RoadTest,
                         ::testing::Values(LinkCase{"up_left", 5, 5, -1, -1, -10, -10},
                                           LinkCase{"up_left_first_column", 0, 5, -1, -1, 0, 0},
                                           LinkCase{"up_left_first_row", 5, 0, -1, -1, 0, 0},
                                           LinkCase{"left", 5, 5, -1, 0, -10, 10},
                                           LinkCase{"left_first_column", 0, 5, -1, 0, 0, 10},
                                           LinkCase{"up", 5, 5, 0, -1, 10, -10},
                                           LinkCase{"up_first_row", 5, 0, 0, -1, 10, 0},
                                           LinkCase{"down_left", 5, 5, -1, 1, -10, 30},
                                           LinkCase{"down_left_first_column", 0, 5, -1, 1, 0, 20},
                                           LinkCase{"up_right_first_row", 5, 0, 1, -1, 20, 0},
                                           // Lower in the window the same link is drawn by the
                                           // upper-right location, down to this one's centre.
                                           LinkCase{"up_right_inside", 5, 5, 1, -1, 30, -10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The link is drawn from this location's centre towards the left neighbour.
TEST_F(MapRendererTest, OddScaleLinkStopsOnePixelShortOfTheCentre) {
  settings_.Scale = 15;  // h = 7; the left neighbour's centre is X0 - 8
  settings_.ShowGrid = false;
  const TGeometry g = Geometry();
  const int x = 0, y = 0;
  for (int i = -2; i <= 2; ++i) Explore(x + i, y, 0);
  map_->SetRoad(x, y, true);
  map_->SetRoad(x - 1, y, true);
  Draw();
  const int x0 = g.ColumnLeft(x), cy = g.RowTop(y) + 7;
  // x0 - 7 is h pixels left of the cell, where the segment itself ends; x0 - 8 is reached only by
  // the pen's end.
  EXPECT_EQ(Part(x0 - 7, cy), Road());
  EXPECT_EQ(Part(x0 - 8, cy), Road());  // covered by the pen's square end
  EXPECT_NE(Part(x0 - 10, cy), Road());
}

TEST_F(MapRendererTest, IconsLieOverRoadsOfTheRowsAboveAndBelow) {
  settings_.Scale = 20;
  const TGeometry g = Geometry();
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) Explore(i, j, 0);
  // A vertical link from (0, 1) up to (0, 0) runs under the building of (0, 0).
  map_->SetRoad(0, 0, true);
  map_->SetRoad(0, 1, true);
  // The building icon sits at the bottom of cell (0, 0), across the vertical link to (0, 1).
  map_->SetBuildings(0, 0, true);
  // A link from (1, -1) down to (0, 0)'s row... and into the pennant of (0, 0)
  // from the up-right location (1, -1).
  map_->SetRoad(1, -1, true);
  // A route value of -1 makes the cell show the pennant icon, drawn with kPortal.
  map_->Route(0, 0) = -1;
  Draw();
  const int x0 = g.ColumnLeft(0), y0 = g.RowTop(0);
  // At scale 20 the building covers y0 + 17 and the pennant covers the centre. Both lie over the
  // road links drawn beneath them.
  EXPECT_EQ(Part(x0 + 10, y0 + 17), Rgb24(TTestPictures::kBuilding));
  EXPECT_EQ(Part(x0 + 10, y0 + 10), Rgb24(TTestPictures::kPortal));
  EXPECT_EQ(Part(x0 + 10, y0 + 19), Road());  // the link itself is there
  // (16, 4) lies on the diagonal link towards the upper-right location (1, -1), and no icon covers
  // it.
  EXPECT_EQ(Part(x0 + 16, y0 + 4), Road());
}

TEST_F(MapRendererTest, RoadsOffDrawsNoLinks) {
  settings_.ShowRoad = false;
  Explore(0, 0, 0);
  Explore(-1, 0, 0);
  map_->SetRoad(0, 0, true);
  map_->SetRoad(-1, 0, true);
  Draw();
  const TGeometry g = Geometry();
  // The pixel would lie on the left link if roads were shown.
  EXPECT_NE(Part(g.ColumnLeft(0), g.RowTop(0) + 10), Road());
}

// setup puts the icon's attribute on a location. w and h are the icon's size and color is its fill
// colour. The anchors give the icon's top-left pixel as a function of the scale, measured from the
// cell's origin.
struct IconCase {
  const char* name;
  void (*setup)(TMap&, int x, int y);
  int w, h;
  QRgb color;
  int (*anchorX)(int s);  // relative to X0
  int (*anchorY)(int s);  // relative to Y0
};

class IconTest : public MapRendererTest, public ::testing::WithParamInterface<IconCase> {};

// Checks the icon's top-left and bottom-right pixels in its colour and the pixels just left of it
// and above it not in its colour. The pixel diagonally past the bottom-right corner must also
// differ from the corner pixel.
TEST_P(IconTest, DrawnAtItsAnchorWithItsTransparentColourLeftOut) {
  const IconCase& c = GetParam();
  settings_.ShowGrid = false;
  for (int scale : {15, 20, 40}) {
    settings_.Scale = scale;
    map_->Clear();
    // Sand terrain gives a known background tile (kBlueSand) under every icon.
    Explore(2, 3, 3);
    c.setup(*map_, 2, 3);
    Draw();
    const TGeometry g = Geometry();
    const int ax = g.ColumnLeft(2) + c.anchorX(scale), ay = g.RowTop(3) + c.anchorY(scale);
    const QRgb icon = Rgb24(c.color);
    EXPECT_EQ(Part(ax, ay), icon) << c.name << " " << scale;
    EXPECT_EQ(Part(ax + c.w - 1, ay + c.h - 1), icon) << c.name << " " << scale;
    EXPECT_NE(Part(ax + c.w - 1, ay + c.h - 1), Part(ax + c.w, ay + c.h)) << c.name;
    EXPECT_NE(Part(ax - 1, ay), icon) << c.name << " " << scale;
    EXPECT_NE(Part(ax, ay - 1), icon) << c.name << " " << scale;
    // The bottom-left pixel is transparent: the tile shows through. Its
    // neighbour differs from the transparent colour in one bit and is drawn.
    EXPECT_EQ(Part(ax, ay + c.h - 1), TilePixel(g, 2, 3, ax, ay + c.h - 1, kBlueSand))
        << c.name << " " << scale;
    EXPECT_NE(Part(ax + 1, ay + c.h - 1), TilePixel(g, 2, 3, ax + 1, ay + c.h - 1, kBlueSand))
        << c.name << " " << scale;
  }
}

// The anchor is one pixel in from the cell's left or top edge, at every scale.
int One(int) { return 1; }
// This anchor centres a 10-pixel icon. At scale 20 it gives 6, and the icon covers 6..15.
int HalfMinus4(int s) { return s / 2 - 4; }

// At scale 20 the anchors are: radiation at (6, 11), covering to (18, 18); building at (1, 7),
// covering to (12, 18); mine and mark at x 9; danger at (1, 1).
INSTANTIATE_TEST_SUITE_P(
    Table, IconTest,
    ::testing::Values(IconCase{"radiation", [](TMap& m, int x, int y) { m.SetRadiation(x, y, 3); },
                               13, 8, TTestPictures::Radiation(0), [](int s) { return s - 14; },
                               [](int s) { return s - 9; }},
                      IconCase{"building",
                               [](TMap& m, int x, int y) { m.SetBuildings(x, y, true); }, 12, 12,
                               TTestPictures::kBuilding, One, [](int s) { return s - 13; }},
                      IconCase{"danger", [](TMap& m, int x, int y) { m.SetDanger(x, y, 7); }, 10,
                               10, TTestPictures::kDanger, One, One},
                      IconCase{"mine", [](TMap& m, int x, int y) { m.SetMine(x, y, true); }, 9, 10,
                               TTestPictures::kMine, [](int s) { return s - 11; }, One},
                      IconCase{"route", [](TMap& m, int x, int y) { m.Route(x, y) = -1; }, 10, 10,
                               TTestPictures::kPortal, HalfMinus4, HalfMinus4},
                      IconCase{"mark", [](TMap& m, int x, int y) { m.SetMark(x, y, 1); }, 10, 9,
                               TTestPictures::kAsterisk, [](int s) { return s - 11; }, One}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapRendererTest, RadiationBands) {
  // Radiation levels map to icon bands four levels wide: 1..4 give band 0, 5..8 band 1, 9..12 band
  // 2, 13..16 band 3, and 17 and above band 4, as 63 shows.
  const std::pair<int, int> bands[] = {{1, 0},  {4, 0},  {5, 1},  {8, 1},  {9, 2},
                                       {12, 2}, {13, 3}, {16, 3}, {17, 4}, {63, 4}};
  const TGeometry g = Geometry();
  // This is the radiation anchor at the fixture's scale of 20: (20 - 14, 20 - 9) = (6, 11) from
  // the cell's origin.
  const int ax = g.ColumnLeft(0) + 20 - 14, ay = g.RowTop(0) + 20 - 9;
  for (const auto& [radiation, band] : bands) {
    map_->SetRadiation(0, 0, radiation);
    Draw();
    EXPECT_EQ(Part(ax + 2, ay + 2), Rgb24(TTestPictures::Radiation(band))) << radiation;
  }
  map_->SetRadiation(0, 0, 0);
  Draw();
  // With no radiation, no icon is drawn. The unexplored cell's question-mark gradient shows at (8,
  // 13): 30 + 8 and 30 + 13.
  EXPECT_EQ(Part(ax + 2, ay + 2), Rgb24(qRgb(40 - 10 + 8, 40 - 10 + 13, 200)));
}

TEST_F(MapRendererTest, DangerFromTheThresholdUp) {
  const TGeometry g = Geometry();
  const int ax = g.ColumnLeft(0) + 1, ay = g.RowTop(0) + 1;
  const struct {
    int danger, threshold;
    bool drawn;
  } cases[] = {{7, 7, true}, {6, 7, false}, {15, 7, true},
               {0, 0, true}, {0, 1, false}, {0, -5, true}};
  for (const auto& c : cases) {
    settings_.Danger = c.threshold;
    map_->SetDanger(0, 0, c.danger);
    Draw();
    EXPECT_EQ(Part(ax + 2, ay + 2) == Rgb24(TTestPictures::kDanger), c.drawn)
        << c.danger << " " << c.threshold;
  }
}

TEST_F(MapRendererTest, OnlyMarkOneShowsTheAsteriskOverTheMine) {
  const TGeometry g = Geometry();
  // The probe is two pixels inside the mine icon's anchor at (20 - 11, 1). The asterisk is
  // anchored at the same place.
  const int ax = g.ColumnLeft(0) + 20 - 11 + 2, ay = g.RowTop(0) + 1 + 2;
  map_->SetMine(0, 0, true);
  for (int mark : {0, 1, 2, 3}) {
    map_->SetMark(0, 0, mark);
    Draw();
    // Mark values 0, 2 and 3 leave the mine visible; only mark 1 replaces it with the asterisk.
    EXPECT_EQ(Part(ax, ay), Rgb24(mark == 1 ? TTestPictures::kAsterisk : TTestPictures::kMine))
        << mark;
  }
}

TEST_F(MapRendererTest, ScaleFifteenRadiationAndBuildingOverlapWithBuildingOnTop) {
  settings_.Scale = 15;
  Explore(0, 0, 0);
  map_->SetRadiation(0, 0, 20);
  map_->SetBuildings(0, 0, true);
  Draw();
  const TGeometry g = Geometry();
  // Radiation covers x 1..13, y 6..13; the building x 1..12, y 2..13.
  EXPECT_EQ(Part(g.ColumnLeft(0) + 5, g.RowTop(0) + 8), Rgb24(TTestPictures::kBuilding));
  // x 13 is covered by radiation alone, so its band-4 colour still shows next to the building.
  EXPECT_EQ(Part(g.ColumnLeft(0) + 13, g.RowTop(0) + 8), Rgb24(TTestPictures::Radiation(4)));
}

TEST_F(MapRendererTest, BelowScaleFourteenIconsOverlapColumnByColumn) {
  // Scale 10: the radiation icon of (1, 0) reaches back over the building of
  // (0, 1); columns are drawn left to right, so the radiation lies on top.
  settings_.Scale = 10;
  settings_.ShowGrid = false;
  map_->SetRadiation(1, 0, 30);
  map_->SetBuildings(0, 1, true);
  Draw();
  const TGeometry g = Geometry();
  EXPECT_EQ(Part(g.ColumnLeft(0) + 8, g.RowTop(0) + 7), Rgb24(TTestPictures::Radiation(4)));
  EXPECT_EQ(Part(g.ColumnLeft(0) + 3, g.RowTop(0) + 9), Rgb24(TTestPictures::kBuilding));
}

TEST_F(MapRendererTest, RoutePennantFollowsTheWrappedLocation) {
  // The view is centred beyond the east edge, so window columns past 180 wrap round to negative
  // locations.
  view_.ViewCenterX = 181;  // window column 181 is location -179
  map_->Route(-179, 0) = -1;
  Draw();
  const TGeometry g = Geometry();
  // ColumnLeft takes the window column; 6 is the pennant's anchor at scale 20.
  const int ax = g.ColumnLeft(181) + 6, ay = g.RowTop(0) + 6;
  EXPECT_EQ(Part(ax + 1, ay + 1), Rgb24(TTestPictures::kPortal));
  map_->Route(-179, 0) = 0;
  Draw();
  // Resetting the route value to 0 removes the pennant at the same pixel.
  EXPECT_NE(Part(ax + 1, ay + 1), Rgb24(TTestPictures::kPortal));
}

TEST_F(MapRendererTest, UnexploredLocationShowsIconsAndRoadsButNoTile) {
  map_->SetRadiation(0, 0, 2);
  map_->SetBuildings(0, 0, true);
  map_->SetDanger(0, 0, 9);
  map_->SetRoad(0, 0, true);
  map_->SetRoad(-1, 0, true);
  Draw();
  const TGeometry g = Geometry();
  // The location is left unexplored. The icons and the road link are still drawn, while the tile
  // is replaced by the question mark.
  const int x0 = g.ColumnLeft(0), y0 = g.RowTop(0);
  EXPECT_EQ(Part(x0 + 3, y0 + 3), Rgb24(TTestPictures::kDanger));
  EXPECT_EQ(Part(x0 + 5, y0 + 18), Rgb24(TTestPictures::kBuilding));
  EXPECT_EQ(Part(x0 + 17, y0 + 12), Rgb24(TTestPictures::Radiation(0)));
  EXPECT_EQ(Part(x0 - 5, y0 + 10), Road());
  // (16, 3) lies inside the cell but under no icon, and it shows the question mark's gradient.
  EXPECT_EQ(Part(x0 + 16, y0 + 3), Rgb24(qRgb(30 + 16, 30 + 3, 200)));
}

TEST_F(MapRendererTest, ClearedMapDrawsOnlyQuestionMarksLabelsAndHighlight) {
  Draw();
  const TGeometry g = Geometry();
  // Samples every fifth column and fourth row whose whole cell lies in the picture. Every sample
  // shows the question mark, so nothing else is drawn on a cleared map.
  for (int col = g.Left; g.ColumnLeft(col) + 20 <= g.W; col += 5)
    for (int row = g.Top; g.RowTop(row) + 20 <= g.H; row += 4) {
      const int x0 = g.ColumnLeft(col), y0 = g.RowTop(row);
      for (int a : {1, 9, 17})
        ASSERT_EQ(Part(x0 + a, y0 + a), Rgb24(qRgb(30 + a, 30 + a, 200))) << col << " " << row;
    }
}

// Labels: an 8-point font at scale 40 stays inside its own column.
class LabelTest : public MapRendererTest {
 protected:
  // Counts a pixel as text when its grey level is below 128. The band is clipped to the picture
  // first, so bands that reach past an edge are accepted.
  bool HasText(QRect band) const {
    band = band.intersected(imgPart_.rect());
    for (int y = band.top(); y <= band.bottom(); ++y)
      for (int x = band.left(); x <= band.right(); ++x)
        if (qGray(imgPart_.pixel(x, y)) < 128) return true;
    return false;
  }
};

TEST_F(LabelTest, ColumnLabelsOnEvenColumnsOnly) {
  settings_.Scale = 40;
  // The centres include both edges of the wrapped range, so odd and even columns meet across
  // -180/180.
  for (int centre : {0, 1, -179, 179}) {
    view_.ViewCenterX = centre;
    Draw();
    const TGeometry g = Geometry();
    for (int col = g.Left; g.ColumnLeft(col) + 30 < g.W; ++col) {
      const QRect band(g.ColumnLeft(col) - 3, 0, 40, kLabelMarginTop);
      // col % 2 is -1 for odd negative columns, so only even columns, of either sign, expect a
      // label.
      EXPECT_EQ(HasText(band), col % 2 == 0) << "centre " << centre << " column " << col;
    }
  }
}

TEST_F(LabelTest, RowLabelsOnEveryRowInTheLeftMargin) {
  Draw();
  const TGeometry g = Geometry();
  for (int row = g.Top; g.RowTop(row) + 14 < g.H; ++row)
    EXPECT_TRUE(HasText(QRect(0, g.RowTop(row) + 2, kLabelMarginLeft, 12))) << row;
}

TEST_F(LabelTest, MinusOneEightyIsLabelledOneEighty) {
  // Scale 15 on a surface wide enough to show window columns -180 and 180.
  settings_.Scale = 15;
  // At scale 15, 5600 pixels hold about 373 columns, enough for Left <= -180 and Right >= 180.
  Resize(kPanelWidth + 5600, 120);
  Draw();
  const TGeometry g = Geometry();
  ASSERT_LE(g.Left, -180);
  ASSERT_GE(g.Right, 180);
  const auto band = [&](int col) {
    return imgPart_.copy(QRect(g.ColumnLeft(col) - 4, 0, 26, kLabelMarginTop));
  };
  // Window columns -180 and 180 get identical label images, so -180 is written the same as 180.
  // Column 182 wraps to -178 and matches it as well.
  EXPECT_EQ(band(-180), band(180));
  EXPECT_EQ(band(-178), band(182));
  EXPECT_NE(band(-180), band(-178));
}

class HighlightTest : public MapRendererTest, public ::testing::WithParamInterface<int> {};

TEST_P(HighlightTest, FourOutlinedSquaresInTheCellCorners) {
  const int s = GetParam();
  settings_.Scale = s;
  view_.CurrentX = 3;
  view_.CurrentY = -2;
  for (int x = 1; x <= 5; ++x)
    for (int y = -4; y <= 0; ++y) Explore(x, y, 2);
  Draw();
  const TGeometry g = Geometry();
  const int x0 = g.ColumnLeft(3), y0 = g.RowTop(-2);
  const QRgb blue = Rgb24(qRgb(0, 0, 255)), bg = Rgb24(kBackground);
  // The four 5 by 5 squares sit at the cell's corners, starting at 0 and at s - 6. This keeps them
  // clear of the grid row and column at s - 1.
  for (int left : {x0, x0 + s - 6})
    for (int top : {y0, y0 + s - 6}) {
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
          // Only the inner 3 by 3 of each square is blue. The one-pixel ring around it is the
          // background colour, not the tile.
          const bool core = i >= 1 && i <= 3 && j >= 1 && j <= 3;
          EXPECT_EQ(Part(left + i, top + j), core ? blue : bg)
              << "scale " << s << " square " << left - x0 << "," << top - y0 << " at " << i << ","
              << j;
        }
    }
  // The grid row and column of the cell stay free, the middle shows the tile.
  EXPECT_EQ(Part(x0 + s - 1, y0 + 2), Grid());
  EXPECT_EQ(Part(x0 + 2, y0 + s - 1), Grid());
  EXPECT_EQ(Part(x0 + s / 2, y0 + s / 2), TilePixel(g, 3, -2, x0 + s / 2, y0 + s / 2, kBlueGrass));
}

INSTANTIATE_TEST_SUITE_P(Scales, HighlightTest, ::testing::Values(15, 20, 25, 40));

TEST_F(MapRendererTest, HighlightOfAStraddlingCurrentLocation) {
  // Centre 175: window columns 157..194; window column 190 shows -170.
  view_.ViewCenterX = 175;
  view_.CurrentX = -170;
  view_.CurrentY = 0;
  Draw();
  const TGeometry g = Geometry();
  // The second probe at y 16 falls in the lower-left square (20 - 6 + 2), so the highlight is
  // drawn whole in the wrapped column.
  EXPECT_EQ(Part(g.ColumnLeft(190) + 2, g.RowTop(0) + 2), Rgb24(qRgb(0, 0, 255)));
  EXPECT_EQ(Part(g.ColumnLeft(190) + 2, g.RowTop(0) + 16), Rgb24(qRgb(0, 0, 255)));
}

TEST_F(MapRendererTest, DrawnAtItsPlaceInTheTargetAsOnItsOwn) {
  Explore(0, 0, 1);
  map_->SetRoad(0, 0, true);
  map_->SetRoad(0, -1, true);
  view_.CurrentX = view_.CurrentY = 2;
  Draw();
  const TGeometry g = Geometry();
  // Everything: terrain, labels and highlight alike.
  for (int y = 0; y < g.H; ++y)
    for (int x = 0; x < g.W; ++x)
      ASSERT_EQ(Rgb24(window_, kPanelWidth + x, y), Part(x, y)) << x << " " << y;
  // Left of the picture the target is not touched.
  EXPECT_EQ(Rgb24(window_, 270, 0), Rgb24(kSentinel));
  EXPECT_EQ(Rgb24(window_, 270, 300), Rgb24(kSentinel));

  // A target that holds only part of the picture gets that part.
  QImage small(300, 200, QImage::Format_RGB32);
  small.fill(kSentinel);
  const QPoint origin(-120, -90);
  // The target's origin is where picture pixel (0, 0) lands. Target pixel (x, y) shows picture
  // pixel (x + 120, y + 90), and the parts of the picture outside the 300 by 200 image are
  // dropped.
  Renderer().DrawMap(g, view_, Colors(), QRect(0, 0, g.W, g.H), {TTarget{small, origin}});
  for (int y = 0; y < small.height(); y += 7)
    for (int x = 0; x < small.width(); x += 5)
      ASSERT_EQ(Rgb24(small, x, y), Part(x - origin.x(), y - origin.y())) << x << " " << y;
}

TEST_F(MapRendererTest, NarrowClientSkipsTheMap) {
  // Client widths up to and including kPanelWidth leave no room for the map. The pixel at the
  // right edge of the window stays the sentinel.
  for (int cw : {0, 100, kPanelWidth}) {
    Resize(cw, 300);
    Draw();
    Tick();
    if (cw > 0) {
      EXPECT_EQ(Rgb24(window_, cw - 1, 10), Rgb24(kSentinel));
    }
  }
  // Each of the three Tick calls still advanced the animation counter while no map was drawn.
  EXPECT_EQ(view_.AnimTick, 3);
}

TEST_F(MapRendererTest, ZeroScaleDrawsNothing) {
  settings_.Scale = 0;
  Draw();
  EXPECT_EQ(Rgb24(window_, 500, 300), Rgb24(kSentinel));
}

TEST_F(MapRendererTest, HugeScaleAndFarViewStayInsideTheImages) {
  // Extreme scale, view, current and marker values must not write outside the images. The checks
  // after the second Draw show that scale 1 still draws the map.
  settings_.Scale = 9999;
  view_.ViewCenterX = 99999;
  view_.CurrentX = -9999;
  view_.MarkerX = 99999;
  map_->SetRoad(99999, 0, true);
  map_->SetRoad(99998, 0, true);
  Explore(99999, 0, 2);
  Draw();
  Tick();
  settings_.Scale = 1;
  Draw();
  Tick();
  EXPECT_EQ(view_.AnimTick, 2);
  EXPECT_EQ(Rgb24(window_, kPanelWidth - 1, 300), Rgb24(kSentinel)) << "left of the map";
  EXPECT_NE(Rgb24(window_, 700, 300), Rgb24(kSentinel)) << "the map is drawn";
}

TEST_F(MapRendererTest, AnyTargetFormatIsAccepted) {
  // An RGB888 target is drawn into the same as the default RGB32 window.
  window_ = QImage(800, 600, QImage::Format_RGB888);
  window_.fill(kSentinel);
  Draw();
  Tick();
  EXPECT_EQ(Rgb24(window_, 700, 300), Part(700 - kPanelWidth, 300));
}

}  // namespace
}  // namespace vr::test
