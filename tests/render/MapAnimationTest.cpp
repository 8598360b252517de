#include "tests/render/RenderFixture.h"
#include "render/PixelOps.h"

namespace vr::test {
namespace {

// Scale 20, client 1000 x 700, centre 0/0. After DrawMap the map area of the
// window is painted over, so everything a tick draws or restores stands out.
class MapAnimationTest : public MapViewFixture {
 protected:
  MapAnimationTest() {
    Resize(1000, 700);
    view_.MarkerX = view_.MarkerY = 100;  // out of view unless a test moves it
  }

  void DrawAndBlank() {
    Draw();
    FillRect(TPixels(window_), kPanelWidth, 0, window_.width() - kPanelWidth, window_.height(),
             kSentinel);
  }

  QRgb Win(int x, int y) const { return Rgb24(window_, x, y); }
  QRgb Part(int x, int y) const { return Rgb24(imgPart_, x, y); }

  // The cell's area that a tick restores: one pixel right of and below the
  // cell origin, s x s.
  bool Restored(int col, int row, int i, int j) const {
    const TGeometry g = Geometry();
    return Win(g.WindowColumnLeft(col) + 1 + i, g.RowTop(row) + 1 + j) ==
           Part(g.ColumnLeft(col) + 1 + i, g.RowTop(row) + 1 + j);
  }
};

struct PortalCase {
  int centerX, col, row, tick;
  int frame;  // -1: none
};

class PortalFrameTest : public MapAnimationTest,
                        public ::testing::WithParamInterface<PortalCase> {};

TEST_P(PortalFrameTest, RestoresTheCellAndDrawsTheFrame) {
  const PortalCase& c = GetParam();
  view_.ViewCenterX = c.centerX;
  Explore(c.col, c.row, 1);
  map_->SetPortal(c.col, c.row, true);
  map_->SetRadiation(c.col, c.row, 30);  // something to restore
  DrawAndBlank();
  view_.AnimTick = c.tick;
  Tick();
  const TGeometry g = Geometry();
  const int wx = g.WindowColumnLeft(c.col) + 1, iy = g.RowTop(c.row) + 1;
  // The frame's top-left is at (wx - 2, iy - 2) and is masked.
  EXPECT_EQ(Win(wx - 2, iy - 2), Rgb24(kSentinel));
  if (c.frame >= 0)
    EXPECT_EQ(Win(wx - 1, iy - 1), Rgb24(TTestPictures::PortalFrame(c.frame)));
  else
    EXPECT_EQ(Win(wx - 1, iy - 1), Rgb24(kSentinel));
  EXPECT_EQ(Win(wx + 13, iy + 13), c.frame >= 0 ? Rgb24(TTestPictures::PortalFrame(c.frame))
                                                : Part(g.ColumnLeft(c.col) + 14, iy + 13));
  for (const auto& [i, j] : {std::pair{14, 0}, {19, 19}, {0, 14}, {17, 12}})
    EXPECT_TRUE(Restored(c.col, c.row, i, j)) << i << "," << j;
  EXPECT_EQ(Win(wx + 20, iy + 5), Rgb24(kSentinel));  // the next cell
  EXPECT_EQ(view_.AnimTick, c.tick + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PortalFrameTest,
                         ::testing::Values(PortalCase{0, 2, 3, 4, (2 + 4 + 3 + 600) % 18},
                                           PortalCase{0, 2, 3, 0, (4 + 3 + 600) % 18},
                                           PortalCase{0, -5, -7, 98, (49 - 10 - 7 + 600) % 18},
                                           // The dividend 2x + y + 600 at 0 and just below.
                                           PortalCase{-300, -300, 0, 0, 0},
                                           PortalCase{-300, -301, 0, 0, -1},
                                           PortalCase{-300, -301, 0, 4, 0}));

struct BuildingCase {
  int centerX, col, row, tick;
  int frame;
};

class BuildingFrameTest : public MapAnimationTest,
                          public ::testing::WithParamInterface<BuildingCase> {};

TEST_P(BuildingFrameTest, DrawsTheFrameAtTheCellBottom) {
  const BuildingCase& c = GetParam();
  view_.ViewCenterX = c.centerX;
  Explore(c.col, c.row, 2);
  map_->SetBuildings(c.col, c.row, true);
  DrawAndBlank();
  view_.AnimTick = c.tick;
  Tick();
  const TGeometry g = Geometry();
  const int wx = g.WindowColumnLeft(c.col) + 1, fy = g.RowTop(c.row) + 1 + 20 - 14;
  EXPECT_TRUE(Restored(c.col, c.row, 0, 5));
  // Masked top-left of the frame lies inside the restored area.
  EXPECT_TRUE(Restored(c.col, c.row, 0, 6));
  if (c.frame >= 0)
    EXPECT_EQ(Win(wx + 1, fy + 1), Rgb24(TTestPictures::BuildingFrame(c.frame)));
  else
    EXPECT_TRUE(Restored(c.col, c.row, 1, 7));
  // The frame reaches below the restored area, into the next row.
  EXPECT_EQ(Win(wx + 1, fy + 15),
            c.frame >= 0 ? Rgb24(TTestPictures::BuildingFrame(c.frame)) : Rgb24(kSentinel));
}

INSTANTIATE_TEST_SUITE_P(Table, BuildingFrameTest,
                         ::testing::Values(BuildingCase{0, 5, 3, 4, ((2 + 10 + 3 + 1200) / 2) % 7},
                                           BuildingCase{0, 5, 3, 6, ((3 + 10 + 3 + 1200) / 2) % 7},
                                           // Inner dividend -1 still truncates to frame 0; -2 none.
                                           BuildingCase{-600, -600, -1, 0, 0},
                                           BuildingCase{-600, -600, -2, 0, -1}));

TEST_F(MapAnimationTest, OddTicksAndUnexploredCellsAreNotAnimated) {
  Explore(1, 1, 0);
  map_->SetPortal(1, 1, true);
  map_->SetPortal(3, 1, true);  // unexplored
  map_->SetBuildings(4, 1, true);
  DrawAndBlank();
  const TGeometry g = Geometry();
  view_.AnimTick = 7;
  Tick();
  EXPECT_EQ(Win(g.WindowColumnLeft(1) + 10, g.RowTop(1) + 18), Rgb24(kSentinel));
  EXPECT_EQ(view_.AnimTick, 8);
  Tick();
  EXPECT_TRUE(Restored(1, 1, 18, 18));
  EXPECT_EQ(Win(g.WindowColumnLeft(3) + 18, g.RowTop(1) + 18), Rgb24(kSentinel));
  EXPECT_EQ(Win(g.WindowColumnLeft(4) + 18, g.RowTop(1) + 18), Rgb24(kSentinel));
}

TEST_F(MapAnimationTest, TickWrapsAt99999) {
  view_.AnimTick = 99998;
  DrawAndBlank();
  Tick();
  EXPECT_EQ(view_.AnimTick, 0);
}

TEST_F(MapAnimationTest, MarkerBobsAndErasesThePreviousPin) {
  view_.MarkerX = 1;
  view_.MarkerY = 1;
  DrawAndBlank();
  const TGeometry g = Geometry();
  const int wx = g.WindowColumnLeft(1) + 1, iy = g.RowTop(1) + 1;
  const QRgb pin = Rgb24(TTestPictures::kMarker);
  // Pin top-left: (wx + 10 - 8, iy + 10 + bob - 20), bob of the advanced tick.
  const int mx = wx + 2;
  view_.AnimTick = 2;
  Tick();  // tick 3: bob 3
  EXPECT_EQ(Win(mx, iy - 7), pin);
  EXPECT_EQ(Win(mx + 15, iy - 7 + 21), pin);
  EXPECT_EQ(Win(mx, iy - 7 + 21), Part(g.ColumnLeft(1) + 3, iy - 7 + 21));  // transparent corner
  EXPECT_NE(Win(mx, iy - 8), pin);
  // The restored block: (s + 1) x 2s from one pixel inside the cell above.
  EXPECT_EQ(Win(wx + 20, iy - 20), Part(g.ColumnLeft(1) + 21, iy - 20));
  EXPECT_EQ(Win(wx + 21, iy), Rgb24(kSentinel));
  EXPECT_EQ(Win(wx, iy - 21), Rgb24(kSentinel));

  Tick();  // tick 4: bob 4, one pixel lower; the old top row is restored
  EXPECT_EQ(Win(mx, iy - 6), pin);
  EXPECT_EQ(Win(mx + 1, iy - 7), Part(g.ColumnLeft(1) + 4, iy - 7));
}

struct MarkerPlaceCase {
  int centerX, markerX;
  int drawnAt;  // window column, or INT32_MIN when not drawn
};

class MarkerPlaceTest : public MapAnimationTest,
                        public ::testing::WithParamInterface<MarkerPlaceCase> {};

TEST_P(MarkerPlaceTest, OnlyInTheDrawnColumns) {
  const auto [centerX, markerX, drawnAt] = GetParam();
  Resize(1030, 700);  // W 759: the pin of column Right is still seen
  view_.ViewCenterX = centerX;
  view_.MarkerX = markerX;
  view_.MarkerY = 0;
  DrawAndBlank();
  view_.AnimTick = 0;
  Tick();  // bob 1
  const TGeometry g = Geometry();
  int found = INT32_MIN;
  for (int col = g.Left; g.WindowColumnLeft(col) + 3 < window_.width(); ++col)
    if (Win(g.WindowColumnLeft(col) + 3, g.RowTop(0) + 1 + 10 + 1 - 20 + 3) ==
        Rgb24(TTestPictures::kMarker))
      found = col;
  EXPECT_EQ(found, drawnAt);
}

// Centre 0: columns -18..18 drawn for the marker; the pin of -19 would
// show in the label margin.
// Centre 175: window columns 157..193; -170 is window column 190.
INSTANTIATE_TEST_SUITE_P(Table, MarkerPlaceTest,
                         ::testing::Values(MarkerPlaceCase{0, 18, 18}, MarkerPlaceCase{0, -18, -18},
                                           MarkerPlaceCase{0, -19, INT32_MIN},
                                           MarkerPlaceCase{175, -170, 190},
                                           MarkerPlaceCase{175, 170, 170}));

// Nothing of a marker in a row above or below the window is drawn, and
// nothing outside the images is written (the sanitizers watch that).
TEST_F(MapAnimationTest, MarkerInARowOutsideTheWindowIsClipped) {
  DrawAndBlank();
  view_.AnimTick = 0;
  Tick();
  const QImage withoutMarker = window_.copy();
  for (int row : {40, -40, 19, -19}) {
    view_.MarkerX = 0;
    view_.MarkerY = row;
    DrawAndBlank();
    view_.AnimTick = 0;
    Tick();
    EXPECT_TRUE(window_ == withoutMarker) << row;
  }
}

TEST_F(MapAnimationTest, TickWithoutAComposedMapOnlyCounts) {
  imgPart_ = QImage();
  Tick();
  EXPECT_EQ(view_.AnimTick, 1);
  EXPECT_EQ(Win(600, 300), Rgb24(kSentinel));
}

}  // namespace
}  // namespace vr::test

namespace vr::test {
namespace {

// A tick reports the area it drew on: nothing outside it changed, and it
// holds the animated cells and the marker, not the whole map.
TEST_F(MapAnimationTest, TheTickReportsExactlyWhereItDrew) {
  struct Case {
    const char* name;
    int scale;
    int32_t tick;
  };
  const Case cases[] = {{"even tick", 20, 4}, {"odd tick: the marker only", 20, 5},
                        {"smallest scale, frames beyond the cell", 15, 0}};
  for (const Case& c : cases) {
    map_->Clear();
    settings_.Scale = c.scale;
    Explore(2, 3, 1);
    map_->SetPortal(2, 3, true);
    Explore(-4, 1, 2);
    map_->SetBuildings(-4, 1, true);
    Explore(5, 5, 0);  // nothing to animate
    view_.MarkerX = view_.MarkerY = 0;
    DrawAndBlank();
    const QImage before = window_.copy();
    view_.AnimTick = c.tick;
    const QRegion drawn = Tick();
    for (int y = 0; y < window_.height(); ++y)
      for (int x = 0; x < window_.width(); ++x)
        if (!drawn.contains(QPoint(x, y))) {
          ASSERT_EQ(window_.pixel(x, y), before.pixel(x, y)) << c.name << " " << x << "," << y;
        }
    const TGeometry g = Geometry();
    const auto middle = [&](int col, int row) {
      return QPoint(g.WindowColumnLeft(col) + c.scale / 2, g.RowTop(row) + c.scale / 2);
    };
    const bool cells = c.tick % 2 == 0;
    EXPECT_EQ(drawn.contains(middle(2, 3)), cells) << c.name;
    EXPECT_EQ(drawn.contains(middle(-4, 1)), cells) << c.name;
    EXPECT_FALSE(drawn.contains(middle(5, 5))) << c.name;
    EXPECT_TRUE(drawn.contains(middle(0, 0))) << c.name;
    EXPECT_TRUE(drawn.contains(middle(0, -1))) << c.name << ": the cell above the marker";
    // Two cells, their frames and the marker's two cells: a small part of the map.
    int area = 0;
    for (const QRect& r : drawn) area += r.width() * r.height();
    EXPECT_LT(area, 6 * 24 * 24) << c.name;
  }
}

}  // namespace
}  // namespace vr::test
