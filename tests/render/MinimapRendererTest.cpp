/*
 * Tests for TMinimapRenderer, which builds the minimap image from the map, redraws single
 * locations and draws the panel into a window. BuildMinimap fills mini_, a 720 by 720 image in
 * which the 360 by 360 world repeats two by two, and location (x, y) is pixel (x + 180, y + 180).
 * DrawMinimapPanel copies a window of mini_ into window_ at kMiniPanelTop, together with frames,
 * arrows, rulers taken from TMinimapRulers, and the frame of the main view's region. Panel reads
 * mini_, so each test calls Build first.
 */
#include <functional>
#include <optional>

#include "core/map/Coords.h"
#include "tests/render/RenderFixture.h"
#include "core/map/TCell.h"
#include "render/PixelOps.h"
#include "render/TMinimapRenderer.h"
#include "render/TMinimapRulers.h"

namespace vr::test {
namespace {

class MinimapTest : public ::testing::Test {
 protected:
  // Each test starts with an empty map and a window filled with the sentinel, so every pixel the
  // panel does not touch can be told apart.
  MinimapTest() : map_(std::make_unique<TMap>()), settings_(TestSettings()) {
    window_ = QImage(1000, 700, QImage::Format_RGB32);
    window_.fill(kSentinel);
  }

  // A fresh renderer is made for each call. The whole image is built again from the current map
  // and settings.
  void Build() { TMinimapRenderer(*map_, settings_, rulers_).BuildMinimap(mini_); }
  // The whole panel at its place in the window.
  void Panel(QRect area = QRect(0, 0, kMiniPanelSize, kMiniPanelSize)) {
    // The main view's geometry, taken from the window size and Scale, decides where the region
    // frame is drawn.
    const TGeometry mainView(window_.width(), window_.height(), settings_.Scale, view_);
    // area is given in panel pixels. The target origin places the panel's top-left at (0,
    // kMiniPanelTop) in the window.
    TMinimapRenderer(*map_, settings_, rulers_)
        .DrawMinimapPanel(mainView, view_, TWindowColors{kBackground, kText}, mini_, area,
                          TTarget{window_, QPoint(0, kMiniPanelTop)});
  }
  QRgb Mini(int p, int q) const { return Rgb24(mini_, p, q); }
  QRgb Win(int x, int y) const { return Rgb24(window_, x, y); }
  static QRgb C(TColor c) { return Rgb24(ToQRgb(c)); }

  std::unique_ptr<TMap> map_;
  TSettings settings_;
  TMinimapRulers rulers_;
  TViewState view_;
  QImage mini_;
  QImage window_;
};

struct ColorCase {
  const char* name;
  bool explored, dome, road, showMiniRoad, route;
  int terrain;
  // A pointer to the TSettings colour member the pixel must show. It lets one table row name any
  // of the settings' colours.
  TColor TSettings::*expected;  // nullptr: white, or the route colour when `route`
};

class MinimapColorTest : public MinimapTest, public ::testing::WithParamInterface<ColorCase> {};

// The table fixes the priority. A route wins over everything, even an unexplored cell. Otherwise
// an unexplored cell is white, then a dome gives ColorSafety, a shown road gives ColorRoad, and
// else the terrain colour applies.
TEST_P(MinimapColorTest, FirstMatchingRowWins) {
  const ColorCase& c = GetParam();
  settings_.ShowMiniRoad = c.showMiniRoad;
  const int x = 1, y = 1;  // pixel (181, 181): no grid dot
  map_->SetUnexplored(x, y, !c.explored);
  map_->SetDome(x, y, c.dome);
  map_->SetRoad(x, y, c.road);
  map_->SetTerrain(x, y, c.terrain);
  map_->Route(x, y) = c.route ? -1 : 0;
  Build();
  const QRgb expected = c.route      ? Rgb24(TMinimapRenderer::kRouteColor)
                        : c.expected ? C(settings_.*c.expected)
                                     : Rgb24(qRgb(255, 255, 255));
  // The same location is checked in all four copies of the repeated image.
  for (const auto& [p, q] : {std::pair{181, 181}, {541, 181}, {181, 541}, {541, 541}})
    EXPECT_EQ(Mini(p, q), expected) << c.name << " at " << p << "," << q;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinimapColorTest,
    ::testing::Values(
        ColorCase{"unexplored_dome_road", false, true, true, true, false, 2, nullptr},
        ColorCase{"unexplored_route", false, false, false, true, true, 0, nullptr},
        ColorCase{"dome_over_road", true, true, true, true, false, 1, &TSettings::ColorSafety},
        ColorCase{"road", true, false, true, true, false, 1, &TSettings::ColorRoad},
        ColorCase{"road_hidden", true, false, true, false, false, 1, &TSettings::ColorRock},
        ColorCase{"other", true, false, false, true, false, 0, &TSettings::ColorUnknow},
        ColorCase{"rocks", true, false, false, true, false, 1, &TSettings::ColorRock},
        ColorCase{"grass", true, false, false, true, false, 2, &TSettings::ColorRiver},
        ColorCase{"sand", true, false, false, true, false, 3, &TSettings::ColorDesert},
        ColorCase{"route_over_dome", true, true, false, true, true, 3, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinimapTest, GridDotsCoverTheRoute) {
  // Location (20, 4) is pixel (200, 184): a dot of the column of 20.
  map_->Route(20, 4) = -1;
  map_->Route(21, 4) = -1;
  Build();
  EXPECT_EQ(Mini(200, 184), C(settings_.ColorMiniGrid));
  EXPECT_EQ(Mini(201, 184), Rgb24(TMinimapRenderer::kRouteColor));
  settings_.ShowMiniGrid = false;
  Build();
  // With the grid off, the same pixel shows the route underneath.
  EXPECT_EQ(Mini(200, 184), Rgb24(TMinimapRenderer::kRouteColor));
}

TEST_F(MinimapTest, GridDotPattern) {
  Build();
  const QRgb dot = C(settings_.ColorMiniGrid), white = Rgb24(qRgb(255, 255, 255));
  const struct {
    int p, q;
    bool dot;
  } cases[] = {{0, 4, true},     {0, 0, false},    {20, 0, true},    {2, 0, false},
               {20, 2, false},   {340, 356, true}, {356, 340, true}, {40, 40, true},
               {40, 42, false},  {60, 358, false}, {360, 20, true},  {380, 380, true},
               {716, 700, true}, {700, 716, true}, {359, 20, false}, {21, 4, false}};
  for (const auto& c : cases) EXPECT_EQ(Mini(c.p, c.q), c.dot ? dot : white) << c.p << "," << c.q;
}

TEST_F(MinimapTest, EveryPixelShowsItsOwnLocation) {
  settings_.ShowMiniGrid = false;
  for (int x = -180; x <= 179; ++x)
    for (int y = -180; y <= 179; ++y) {
      map_->SetUnexplored(x, y, false);
      // Adding 1000 keeps the remainders positive for negative coordinates. Terrains and routes
      // are spread over the whole world.
      map_->SetTerrain(x, y, (x * 7 + y * 3 + 1000) % 4);
      if ((x * 13 + y * 5 + 1000) % 17 == 0) map_->Route(x, y) = -1;
    }
  Build();
  const TColor TSettings::*terrain[4] = {&TSettings::ColorUnknow, &TSettings::ColorRock,
                                         &TSettings::ColorRiver, &TSettings::ColorDesert};
  for (int q = 0; q < 360; ++q)
    for (int p = 0; p < 360; ++p) {
      const int x = p - 180, y = q - 180;
      const QRgb expected = map_->Route(x, y) != 0
                                ? Rgb24(TMinimapRenderer::kRouteColor)
                                : C(settings_.*terrain[TCell{map_->GroundByte(x, y)}.Terrain()]);
      ASSERT_EQ(Mini(p, q), expected) << p << "," << q;
    }
}

TEST_F(MinimapTest, TheWorldRepeatsTwoByTwo) {
  for (int i = 0; i < 2000; ++i) {
    // The multipliers scatter 2000 edits over the 361 by 361 coordinate range, which includes both
    // 180 and -180.
    const int x = (i * 37) % 361 - 180, y = (i * 91) % 361 - 180;
    map_->SetUnexplored(x, y, false);
    map_->SetTerrain(x, y, i % 4);
    map_->SetRoad(x, y, i % 3 == 0);
    map_->SetDome(x, y, i % 7 == 0);
    if (i % 11 == 0) map_->Route(x, y) = -1;
  }
  Build();
  ASSERT_EQ(mini_.size(), QSize(720, 720));
  for (int q = 0; q < 360; ++q)
    for (int p = 0; p < 360; ++p) {
      const QRgb c = Mini(p, q);
      // Each pixel must match its copies 360 to the right, 360 below and diagonally.
      ASSERT_EQ(Mini(p + 360, q), c) << p << "," << q;
      ASSERT_EQ(Mini(p, q + 360), c) << p << "," << q;
      ASSERT_EQ(Mini(p + 360, q + 360), c) << p << "," << q;
    }
}

TEST_F(MinimapTest, LocationOneEightyShowsItsAttributesAndItsRoute) {
  map_->SetUnexplored(180, 5, false);  // stored at index -180
  map_->SetTerrain(180, 5, 2);
  map_->SetUnexplored(180, 6, false);
  map_->SetTerrain(180, 6, 2);
  map_->Route(180, 6) = -1;  // the route search marks 180, never -180
  map_->SetUnexplored(5, 7, false);
  map_->SetTerrain(5, 7, 3);
  // Location y 180 also wraps, to row 0 of the image and its copy at 360.
  map_->Route(5, 180) = -1;
  Build();
  for (int p : {0, 360}) {
    EXPECT_EQ(Mini(p, 185), C(settings_.ColorRiver)) << p;
    EXPECT_EQ(Mini(p, 186), Rgb24(TMinimapRenderer::kRouteColor)) << p;
  }
  // Pixel column 1 is location -179, which was never explored, so the route of 180 does not spread
  // to it.
  EXPECT_EQ(Mini(1, 186), Rgb24(qRgb(255, 255, 255)));
  EXPECT_EQ(Mini(185, 0), Rgb24(TMinimapRenderer::kRouteColor));
  EXPECT_EQ(Mini(185, 360), Rgb24(TMinimapRenderer::kRouteColor));
}

TEST_F(MinimapTest, PanelShowsTheMinimapWindowOfTheOrigin) {
  map_->SetUnexplored(55, 50, false);
  map_->SetTerrain(55, 50, 2);
  map_->SetUnexplored(-179, 51, false);
  map_->SetTerrain(-179, 51, 3);
  Build();
  // With origin 180, the panel's first column shows location 55 and row 125 shows y 0, as the two
  // probes below confirm.
  view_.MiniOriginX = 180;  // leftmost column 55, -179 at window x 137
  view_.MiniOriginY = 0;
  view_.ViewCenterX = -100;  // keep the region frame out of the way
  Panel();
  EXPECT_EQ(Win(11, 36 + 125 + 50), C(settings_.ColorRiver));
  EXPECT_EQ(Win(137, 36 + 125 + 51), C(settings_.ColorDesert));
  for (int i : {0, 60, 124, 126, 248})
    for (int j : {0, 77, 248})
      EXPECT_EQ(Win(11 + i, 36 + j), Mini(MiniLeft(view_) + 180 + i, MiniTop(view_) + 180 + j))
          << i << "," << j;
}

TEST_F(MinimapTest, PanelFramesArrowsRulersAndBackground) {
  Build();
  view_.MiniOriginX = 40;
  view_.MiniOriginY = -60;
  view_.ViewCenterX = 500;  // region frame clamped far from what is probed
  Panel();
  // Grey covers the panel's frame and borders, and black the arrows. The pixels listed probe each
  // side and corner.
  const QRgb grey = Rgb24(qRgb(128, 128, 128)), black = Rgb24(qRgb(0, 0, 0));
  for (const auto& [x, y] : {std::pair{0, 100},
                             {270, 100},
                             {100, 25},
                             {100, 295},
                             {0, 160},
                             {10, 100},
                             {100, 35},
                             {100, 285},
                             {0, 25},
                             {270, 295}})
    EXPECT_EQ(Win(x, y), grey) << x << "," << y;
  for (const auto& [x, y] : {std::pair{3, 28},
                             {267, 28},
                             {3, 292},
                             {267, 292},
                             {135, 32},
                             {135, 288},
                             {6, 160},
                             {264, 160}})
    EXPECT_EQ(Win(x, y), black) << x << "," << y;
  EXPECT_EQ(Win(5, 155), Rgb24(qRgb(176, 176, 176)));
  EXPECT_EQ(Win(9, 34), Rgb24(kBackground));
  // The rulers are copied from rulers_'s images, scrolled by offsets that depend on the minimap
  // origin.
  const int rx = MiniRulerOffsetX(view_), ry = MiniRulerOffsetY(view_);
  for (int i : {10, 50, 100, 200, 230})
    for (int j = 0; j < 9; ++j) {
      EXPECT_EQ(Win(11 + i, 26 + j), Rgb24(rulers_.ImgMiniTop, rx + i, j)) << i;
      EXPECT_EQ(Win(11 + i, 286 + j), Rgb24(rulers_.ImgMiniBottom, rx + i, j)) << i;
      EXPECT_EQ(Win(1 + j, 36 + i), Rgb24(rulers_.ImgMiniLeft, j, ry + i)) << i;
      EXPECT_EQ(Win(261 + j, 36 + i), Rgb24(rulers_.ImgMiniRight, j, ry + i)) << i;
    }
  // Outside the panel nothing is drawn.
  EXPECT_EQ(Win(100, 24), Rgb24(kSentinel));
  EXPECT_EQ(Win(kMiniPanelSize, 100), Rgb24(kSentinel));
  EXPECT_EQ(Win(100, 296), Rgb24(kSentinel));
}

TEST_F(MinimapTest, RulerTickUnderTheLocationItNames) {
  Build();
  for (int origin : {0, 7, 180, -180, -55, 123}) {
    view_.MiniOriginX = view_.MiniOriginY = origin;
    Panel();
    // A tick at every window column whose location is a multiple of 20.
    for (int i = 0; i < kMiniSize; ++i) {
      const int loc = MinimapPixelToLocation(view_, kMiniLeft + i, kMiniTop).X;
      // The top arrow covers the ruler here, so no tick can be seen.
      if (kMiniLeft + i >= 125 && kMiniLeft + i <= 145) continue;  // under the top arrow
      // Ticks are read one row above the minimap, in the top ruler.
      const bool tick = Win(kMiniLeft + i, 34) == Rgb24(qRgb(0, 0, 0));
      // For negative locations loc % 20 is 0 only at exact multiples, so the check holds on both
      // sides of 0.
      EXPECT_EQ(tick, loc % 20 == 0) << "origin " << origin << " column " << i;
    }
  }
}

// After an edit, the pixels of the edited location alone are brought up to
// date: the image is then the one a whole build gives.
TEST_F(MinimapTest, RedrawingOneLocationIsAWholeBuildOfTheEditedMap) {
  struct Case {
    const char* name;
    TLocation where;
  };
  // Location 0 is on a grid line; 180 and -180 are the image's column 0;
  // 20/8 is a grid dot.
  const Case places[] = {{"plain", {1, 1}},         {"on a grid line", {0, 3}},
                         {"one eighty", {180, 5}},  {"minus one eighty", {-180, 6}},
                         {"bottom row", {7, 180}},  {"a grid dot", {20, 8}},
                         {"the corner", {180, -180}}};
  // Every edit is checked with the grid dots on and off, because a dot can hide the edited pixel.
  for (bool grid : {true, false}) {
    settings_.ShowMiniGrid = grid;
    map_->Clear();
    Build();
    for (const Case& c : places) {
      const int x = c.where.X, y = c.where.Y;
      // The edits build on one another at each place. The route is set through WrapCoord, so 180
      // and -180 share one value.
      const std::pair<const char*, std::function<void()>> edits[] = {
          {"explored", [&] { map_->SetUnexplored(x, y, false); }},
          {"terrain", [&] { map_->SetTerrain(x, y, 3); }},
          {"road", [&] { map_->SetRoad(x, y, true); }},
          {"dome", [&] { map_->SetDome(x, y, true); }},
          {"mine: no change", [&] { map_->SetMine(x, y, true); }},
          {"route", [&] { map_->Route(WrapCoord(x), WrapCoord(y)) = -1; }},
          {"unexplored", [&] { map_->SetUnexplored(x, y, true); }},
      };
      for (const auto& [name, edit] : edits) {
        const QImage before = mini_.copy();
        edit();
        // RedrawLocation reports whether it changed any pixel. The check below compares that
        // against the image taken before the edit.
        const bool changed =
            TMinimapRenderer(*map_, settings_, rulers_).RedrawLocation(mini_, c.where);
        const QImage redrawn = mini_.copy();
        Build();
        EXPECT_TRUE(redrawn == mini_) << c.name << ", " << name << ", grid " << grid;
        EXPECT_EQ(changed, before != mini_) << c.name << ", " << name << ", grid " << grid;
      }
      // Removing the route and rebuilding gives each place a clean start for the next loop.
      map_->Route(WrapCoord(x), WrapCoord(y)) = 0;
      Build();
    }
  }
}

TEST_F(MinimapTest, AnImageNeverBuiltIsBuiltWhole) {
  map_->SetUnexplored(4, 4, false);
  // mini_ has never been built here. RedrawLocation builds the whole image and returns true.
  EXPECT_TRUE(TMinimapRenderer(*map_, settings_, rulers_).RedrawLocation(mini_, {4, 4}));
  const QImage redrawn = mini_;
  Build();
  EXPECT_TRUE(redrawn == mini_);
}

// A part of the panel drawn alone is that part of the whole panel.
TEST_F(MinimapTest, APartOfThePanelAsTheWholePanel) {
  for (int x = -30; x <= 30; ++x) map_->SetUnexplored(x, x / 2, false);
  map_->Route(3, 1) = -1;
  Build();
  view_.MiniOriginX = -40;
  view_.MiniOriginY = 20;
  Panel();
  const QImage whole = window_.copy();
  // The region frame's corner is taken from the same geometry that Panel uses, so the case below
  // probes the frame's real pixels.
  const TRegionFrame frame = MinimapRegionFrame(TGeometry(1000, 700, 20, view_), view_);
  const struct {
    const char* name;
    QRect area;  // panel pixels
  } cases[] = {
      {"one minimap pixel", QRect(100, 120, 1, 1)},
      {"the region frame's corner", QRect(frame.X1 + kMiniInset - 2, frame.Y1 + kMiniInset - 2, 5, 5)},
      {"the top middle arrow over the ruler", QRect(120, 0, 30, 12)},
      {"a corner arrow and both frames", QRect(0, 255, 16, 16)},
      {"the left ruler", QRect(0, 40, 12, 100)},
      {"reaching past the panel", QRect(200, 200, 200, 200)},
      {"the whole panel", QRect(0, 0, kMiniPanelSize, kMiniPanelSize)},
  };
  for (const auto& c : cases) {
    window_.fill(kSentinel);
    Panel(c.area);
    // This is the drawn area moved into window coordinates and clipped to the panel. Pixels
    // outside it must remain the sentinel.
    const QRect inside = c.area.translated(0, kMiniPanelTop) &
                         QRect(0, kMiniPanelTop, kMiniPanelSize, kMiniPanelSize);
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 300; ++x)
        ASSERT_EQ(Win(x, y), inside.contains(x, y) ? Rgb24(whole, x, y) : Rgb24(kSentinel))
            << c.name << " at " << x << "," << y;
  }
}

// The panel pixel of a location is where a press selects it.
TEST_F(MinimapTest, ThePanelPixelOfALocationIsWhereAPressSelectsIt) {
  for (int origin : {0, 180, -55}) {
    view_.MiniOriginX = origin;
    view_.MiniOriginY = -origin;
    for (int x : {-180, -125, 0, 55, 123, 124, 179, 180})
      for (int y : {-125, 0, 123, 124}) {
        // This scan finds, by brute force, the panel column and row whose location is the wrapped
        // x and y. The value -1 means the location is not visible.
        int column = -1, row = -1;
        for (int i = 0; i < kMiniSize; ++i) {
          if (MinimapPixelToLocation(view_, kMiniLeft + i, kMiniTop).X == WrapCoord(x)) column = i;
          if (MinimapPixelToLocation(view_, kMiniLeft, kMiniTop + i).Y == WrapCoord(y)) row = i;
        }
        const std::optional<QPoint> pixel = TMinimapRenderer::PanelPixel(view_, {x, y});
        // PanelPixel returns nothing when the location is outside the panel. Otherwise it returns
        // the pixel past the inset that the scan found.
        if (column < 0 || row < 0)
          EXPECT_EQ(pixel, std::nullopt) << origin << ": " << x << "," << y;
        else
          EXPECT_EQ(pixel, QPoint(kMiniInset + column, kMiniInset + row))
              << origin << ": " << x << "," << y;
      }
  }
}

struct RegionCase {
  const char* name;
  int cw, scale, centerX, miniX;
  // These are the minimap columns, counted from kMiniLeft, where the frame's left and right edges
  // must be drawn.
  int x1, x2;  // minimap columns
};

class RegionFramePanelTest : public MinimapTest,
                             public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionFramePanelTest, DrawnAtTheFoldedAndClampedColumns) {
  const RegionCase& c = GetParam();
  window_ = QImage(c.cw, 700, QImage::Format_RGB32);
  window_.fill(kSentinel);
  settings_.Scale = c.scale;
  view_.ViewCenterX = c.centerX;
  view_.MiniOriginX = c.miniX;
  Build();
  Panel();
  const QRgb frame = C(settings_.ColorRegionFrame);
  const TGeometry g(c.cw, 700, c.scale, view_);
  // The frame's top and bottom rows are the main view's first and last rows, measured from the
  // minimap's top row.
  const int y1 = g.Top - MiniTop(view_), y2 = g.Bottom - MiniTop(view_);
  const int midY = kMiniTop + (y1 + y2) / 2;
  EXPECT_EQ(Win(kMiniLeft + c.x1, midY), frame) << c.name;
  EXPECT_EQ(Win(kMiniLeft + c.x2, midY), frame) << c.name;
  EXPECT_EQ(Win(kMiniLeft + (c.x1 + c.x2) / 2, kMiniTop + y1), frame) << c.name;
  EXPECT_EQ(Win(kMiniLeft + (c.x1 + c.x2) / 2, kMiniTop + y2), frame) << c.name;
  // For frames wider than two columns, the pixels just inside each edge must not be frame, so the
  // frame is one pixel thick.
  if (c.x2 > c.x1 + 2) {
    EXPECT_NE(Win(kMiniLeft + c.x1 + 1, midY), frame) << c.name;
    EXPECT_NE(Win(kMiniLeft + c.x2 - 1, midY), frame) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegionFramePanelTest,
    ::testing::Values(RegionCase{"centred", 1000, 20, 0, 0, 107, 143},
                      // MLeft 170, Left -175 lies 15 columns on, across the edge.
                      RegionCase{"across_the_edge", 1000, 20, -157, -65, 15, 51},
                      // HalfCols 157: wider than the minimap, clamped both sides.
                      RegionCase{"wider_than_the_minimap", 5000, 15, 0, 0, 1, 249},
                      RegionCase{"outside", 500, 20, 180, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr::test
