// A press one pixel on each side of every zone boundary of the window: the
// main map, the minimap and a minimap arrow.
#include "TFormFixture.h"

namespace vr {

void PrintTo(const TLocation& l, std::ostream* os) { *os << l.X << "/" << l.Y; }

namespace {

using PressZonesTest = test::TFormFixture;

enum class TEffect { Nothing, Selects, Scrolls };

TEST_F(PressZonesTest, EachSideOfEveryBoundary) {
  struct Case {
    int x, y;
    TEffect effect;
    TLocation selected;  // when it selects
  };
  // View centre 0/0 at scale 20 in 1000 x 700: Left -18, Top -17.
  const Case cases[] = {
      // Main map, left edge at x 281 (the label margin belongs to column Left).
      {kMapPressLeft - 1, 369, TEffect::Nothing, {}},
      {kMapPressLeft, 369, TEffect::Selects, {-18, 0}},
      // Main map, top edge at y 21 (the first row starts one pixel lower).
      {672, kMapPressTop - 1, TEffect::Nothing, {}},
      {672, kMapPressTop, TEffect::Selects, {0, -17}},
      // Minimap click area, x 12..261 and y 37..286.
      {11, 100, TEffect::Nothing, {}},
      {12, 100, TEffect::Selects, {-124, -61}},
      {261, 100, TEffect::Selects, {125, -61}},
      {262, 100, TEffect::Nothing, {}},
      {100, 36, TEffect::Nothing, {}},
      {100, 37, TEffect::Selects, {-36, -124}},
      {100, 286, TEffect::Selects, {-36, 125}},
      {100, 287, TEffect::Nothing, {}},
      // The left arrow, x 1..10 and y 151..169.
      {0, 160, TEffect::Nothing, {}},
      {1, 160, TEffect::Scrolls, {}},
      {10, 160, TEffect::Scrolls, {}},
      {5, 150, TEffect::Nothing, {}},
      {5, 151, TEffect::Scrolls, {}},
      {5, 169, TEffect::Scrolls, {}},
      {5, 170, TEffect::Nothing, {}},
  };
  for (const Case& c : cases) {
    TViewState& v = form->View;
    v.ViewCenterX = v.ViewCenterY = 0;
    v.MiniOriginX = v.MiniOriginY = 0;
    v.CurrentX = v.CurrentY = 7;
    Click(QPoint(c.x, c.y));
    const TLocation current{v.CurrentX, v.CurrentY};
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
    switch (c.effect) {
      case TEffect::Nothing:
        EXPECT_EQ(current, (TLocation{7, 7})) << at;
        EXPECT_EQ(v.MiniOriginX, 0) << at;
        break;
      case TEffect::Selects:
        EXPECT_EQ(current, c.selected) << at;
        break;
      case TEffect::Scrolls:
        EXPECT_EQ(current, (TLocation{7, 7})) << at;
        EXPECT_EQ(v.MiniOriginX, -20) << at;
        break;
    }
  }
}

}  // namespace
}  // namespace vr
