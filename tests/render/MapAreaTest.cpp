// Drawing a part of the map picture leaves exactly what a drawing of the
// whole picture leaves there, and the area of a location holds everything an
// edit of it changes.
#include <functional>
#include <optional>

#include "render/PixelOps.h"
#include "tests/render/RenderFixture.h"

namespace vr::test {
namespace {

// Where two images of one size first differ, for the failure message.
std::optional<QPoint> FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return QPoint(x, y);
  return std::nullopt;
}

class MapAreaTest : public MapViewFixture {
 protected:
  MapAreaTest() {
    Resize(1000, 700);
    // Roads in three directions, every icon, domes and unexplored holes,
    // so that every kind of drawing crosses cell edges somewhere.
    for (int x = -60; x <= 60; ++x)
      for (int y = -45; y <= 45; ++y) Busy(x, y);
    for (int x = 150; x <= 180; ++x)
      for (int y = -45; y <= 45; ++y) Busy(x, y);
    for (int x = -180; x <= -150; ++x)
      for (int y = -45; y <= 45; ++y) Busy(x, y);
    view_.CurrentX = 2;
    view_.CurrentY = -1;
    tiles_ = TTerrainTiles(pictures_.Image0, settings_);
  }

  void Busy(int x, int y) {
    map_->SetUnexplored(x, y, (x * 5 + y * 3) % 11 == 0);
    map_->SetTerrain(x, y, (x + 2 * y) & 3);
    map_->SetRoad(x, y, x % 3 == 0 || y % 4 == 0 || (x + y) % 5 == 0);
    map_->SetDome(x, y, (x - y) % 9 == 0);
    map_->SetRadiation(x, y, (x * y) % 7 == 0 ? (x + y + 200) % 64 : 0);
    map_->SetBuildings(x, y, (x + y) % 6 == 0);
    map_->SetDanger(x, y, (3 * x + y) & 15);
    map_->SetMine(x, y, (x - 2 * y) % 8 == 0);
    map_->SetMark(x, y, (x + 3 * y) % 10 == 0 ? 1 : 0);
    if (x == y) map_->Route(x, y) = -1;
  }

  // The whole picture, drawn on its own.
  QImage Whole() const {
    const TGeometry g = Geometry();
    QImage img(g.W, g.H, QImage::Format_RGB32);
    Renderer().DrawMap(g, view_, Colors(), img.rect(), {TTarget{img, {}}});
    return img;
  }

  // Draws `area` over `img` as it is.
  void Part(QImage& img, QRect area) const {
    Renderer().DrawMap(Geometry(), view_, Colors(), area, {TTarget{img, {}}});
  }
};

// Scale 5 lets icons reach into the neighbouring cells; 15 is the smallest
// the settings offer.
class AreaTest : public MapAreaTest, public ::testing::WithParamInterface<int> {};

TEST_P(AreaTest, AnAreaAloneIsThatAreaOfTheWholePicture) {
  settings_.Scale = GetParam();
  const QImage whole = Whole();
  const TGeometry g = Geometry();
  const int s = g.Scale;
  const struct {
    const char* name;
    QRect area;
  } cases[] = {
      {"the top left corner, both label margins", QRect(0, 0, 45, 33)},
      {"column labels", QRect(200, 0, 90, kLabelMarginTop)},
      {"row labels and the first column", QRect(0, 200, kLabelMarginLeft + 4, 60)},
      {"one pixel", QRect(407, 311, 1, 1)},
      {"a grid crossing", QRect(g.ColumnLeft(3) - 2, g.RowTop(2) - 2, 3, 3)},
      {"three cells square", QRect(g.ColumnLeft(-1), g.RowTop(-1), 3 * s, 3 * s)},
      {"across rows, off the cells", QRect(333, 157, 71, 2 * s + 3)},
      {"the current location's corner", QRect(g.ColumnLeft(2), g.RowTop(-1), 4, 4)},
      {"the right and bottom edges", QRect(g.W - 37, g.H - 29, 60, 60)},
      {"a thin strip down the map", QRect(500, 0, 2, g.H)},
      {"the whole picture", QRect(0, 0, g.W, g.H)},
  };
  for (const auto& c : cases) {
    QImage img(g.W, g.H, QImage::Format_RGB32);
    img.fill(kSentinel);
    Part(img, c.area);
    QImage expected(g.W, g.H, QImage::Format_RGB32);
    expected.fill(kSentinel);
    const QRect inside = c.area & img.rect();
    CopyRect(TConstPixels(whole), inside.x(), inside.y(), inside.width(), inside.height(),
             TPixels(expected), inside.x(), inside.y());
    EXPECT_EQ(FirstDifference(img, expected), std::nullopt) << c.name << ", scale " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, AreaTest, ::testing::Values(5, 15, 20, 40));

// An edit of one location, then its area redrawn over the picture of
// before: the picture of after, wherever the location lies in the view.
struct LocationCase {
  const char* name;
  int scale, clientWidth, centerX, centerY;
  // The location, relative to the view's Left and Top, or absolute.
  bool relative;
  int x, y;
};

class LocationAreaTest : public MapAreaTest, public ::testing::WithParamInterface<LocationCase> {
 protected:
  TLocation Where() const {
    const LocationCase& c = GetParam();
    const TGeometry g = Geometry();
    return c.relative ? TLocation{g.Left + c.x, g.Top + c.y} : TLocation{c.x, c.y};
  }
};

TEST_P(LocationAreaTest, TheAreaHoldsAllThatAnEditChanges) {
  const LocationCase& c = GetParam();
  settings_.Scale = c.scale;
  Resize(c.clientWidth, 700);
  view_.ViewCenterX = c.centerX;
  view_.ViewCenterY = c.centerY;
  const TLocation w = Where();
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"road on", [&] { map_->SetRoad(w.X, w.Y, true); }},
      {"road off", [&] { map_->SetRoad(w.X, w.Y, false); }},
      {"terrain", [&] { map_->SetTerrain(w.X, w.Y, (map_->GetTerrain(w.X, w.Y) + 1) % 4); }},
      {"explored", [&] { map_->SetUnexplored(w.X, w.Y, false); }},
      {"unexplored", [&] { map_->SetUnexplored(w.X, w.Y, true); }},
      {"dome", [&] { map_->SetDome(w.X, w.Y, !map_->HasDome(w.X, w.Y)); }},
      {"radiation", [&] { map_->SetRadiation(w.X, w.Y, 60); }},
      {"buildings", [&] { map_->SetBuildings(w.X, w.Y, !map_->HasBuildings(w.X, w.Y)); }},
      {"danger", [&] { map_->SetDanger(w.X, w.Y, 15); }},
      {"mine", [&] { map_->SetMine(w.X, w.Y, !map_->HasMine(w.X, w.Y)); }},
      {"mark", [&] { map_->SetMark(w.X, w.Y, map_->GetMark(w.X, w.Y) == 1 ? 0 : 1); }},
  };
  for (const auto& [name, edit] : edits) {
    QImage img = Whole();
    edit();
    const QRegion area = TMapRenderer::LocationArea(Geometry(), w);
    for (const QRect& r : area) Part(img, r);
    ASSERT_EQ(FirstDifference(img, Whole()), std::nullopt) << c.name << ": " << name;
    // Far less than the picture.
    const TGeometry g = Geometry();
    int pixels = 0;
    for (const QRect& r : area) pixels += r.width() * r.height();
    EXPECT_LT(pixels, g.W * g.H / 20) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, LocationAreaTest,
    ::testing::Values(
        LocationCase{"middle", 20, 1000, 0, 0, false, 3, 2},
        LocationCase{"smallest_scale", 15, 1000, 0, 0, false, -4, 5},
        LocationCase{"icons_beyond_the_cell", 5, 1000, 0, 0, false, 7, -3},
        LocationCase{"first_column_and_row", 20, 1000, 0, 0, true, 0, 0},
        // Its road links end in the first column and row.
        LocationCase{"left_of_the_first_column", 20, 1000, 0, 0, true, -1, 4},
        LocationCase{"above_the_first_row", 20, 1000, 0, 0, true, 5, -1},
        // Scale 40 on 1000 x 700: columns Left .. Left + 19, rows Top .. Top + 17.
        LocationCase{"last_drawn_column", 40, 1000, 0, 0, true, 19, 3},
        // Links down-left from the last drawn row end in it.
        LocationCase{"below_the_last_drawn_row", 40, 1000, 0, 0, true, 4, 18},
        // Centre 175: window columns 157..194, window column 190 is -170.
        LocationCase{"across_the_edge", 20, 1000, 175, 0, false, -170, 3},
        LocationCase{"one_eighty", 20, 1000, 175, 0, false, 180, 1},
        LocationCase{"minus_one_eighty", 20, 1000, -175, 0, false, -180, 1},
        // Columns -183 .. 184: the location shows at -179 and at 181.
        LocationCase{"shown_twice", 15, kPanelWidth + 5500, 0, 0, false, -179, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapAreaTest, ALocationShownTwiceHasBothPlacesInItsArea) {
  settings_.Scale = 15;
  Resize(kPanelWidth + 5500, 700);
  const TGeometry g = Geometry();
  ASSERT_GE(g.Right - g.Left, 362);
  const QRegion area = TMapRenderer::LocationArea(g, TLocation{-179, 2});
  for (int column : {-179, 181}) {
    const QPoint middle(g.ColumnLeft(column) + 7, g.RowTop(2) + 7);
    EXPECT_TRUE(area.contains(middle)) << column;
  }
  EXPECT_FALSE(area.contains(QPoint(g.ColumnLeft(5) + 7, g.RowTop(2) + 7)));
}

TEST_F(MapAreaTest, NoMapAreaNoLocationArea) {
  Resize(kPanelWidth, 700);
  EXPECT_TRUE(TMapRenderer::LocationArea(Geometry(), TLocation{0, 0}).isEmpty());
}

}  // namespace
}  // namespace vr::test
