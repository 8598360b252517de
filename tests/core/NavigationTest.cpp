/*
 * Tests the navigation rules behind the view. These cover reading the coordinate boxes, adding up
 * mouse wheel angles, moving to a location, arrow keys near the view edge, and drag thresholds
 * across the seam. Further checks cover distance and caption formatting and the portal jumps that
 * a location offers. Each rule works on a TViewState or a TMap built within the test itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/rules/Navigation.h"

namespace vr {
namespace {

TEST(Navigation, CoordinateBoxes) {
  struct Case {
    const char* ex;
    const char* ey;
    bool applies;
    int x, y;
  };
  // The current location is 7/8.
  const Case cases[] = {
      {"12", "", false, 0, 0},      {"", "5", false, 0, 0},     {"-", "5", false, 0, 0},
      {"12", "+", false, 0, 0},     {"12", "-3", true, 12, -3}, {"-180", "0", true, -179, 0},
      {"181", "9999", true, 180, 180}, {"-999", "180", true, -179, 180},
      {"abc", "5", true, 7, 5},     {"5", "1x", true, 5, 8},    {"+20", "-0", true, 20, 0},
      {"--1", "a", true, 7, 8},
  };
  // An empty box, or one holding only a sign, gives no result. Text that does not parse falls back
  // to the current 7/8 on that axis, so "1x" gives 8. Numbers outside the range are clamped: -180
  // and -999 become -179, and 181 and 9999 become 180.
  for (const Case& c : cases) {
    const auto r = ReadCoordinateBoxes(c.ex, c.ey, 7, 8);
    ASSERT_EQ(r.has_value(), c.applies) << c.ex << " " << c.ey;
    if (r) {
      EXPECT_EQ(r->first, c.x) << c.ex << " " << c.ey;
      EXPECT_EQ(r->second, c.y) << c.ex << " " << c.ey;
    }
  }
}

TEST(Navigation, WheelNotchesAreAddedUp) {
  struct Step {
    int angle;
    int notches, pending;
  };
  const Step steps[] = {
      {-30, 0, -30}, {-30, 0, -60}, {-30, 0, -90}, {-30, -1, 0},  {240, 2, 0},
      {90, 0, 90},   {-60, 0, 30},  {90, 1, 0},    {-120, -1, 0}, {-250, -2, -10},
      {130, 1, 0},   {INT32_MAX, INT32_MAX / 120, INT32_MAX % 120},
  };
  // The pending angle carries over from one step to the next, so every row depends on the rows
  // before it.
  int pending = 0;
  for (const Step& s : steps) {
    // Whole multiples of 120 are taken and the remainder stays pending, truncated toward zero.
    // Four steps of -30 reach -120, which is one notch. The pending 0 plus -250 gives -2 notches
    // with -10 left.
    EXPECT_EQ(TakeWheelNotches(pending, s.angle), s.notches) << s.angle;
    EXPECT_EQ(pending, s.pending) << s.angle;
  }
  pending = -119;
  // -119 + INT32_MIN does not fit in 32 bits, so the expected value is computed in long long, and
  // the function must add in a wider type as well.
  EXPECT_EQ(TakeWheelNotches(pending, INT32_MIN), (INT32_MIN - 119LL) / 120);
  EXPECT_EQ(pending, (INT32_MIN - 119LL) % 120);
}

TEST(Navigation, GoToRoundsTheMinimapOriginTowardZero) {
  TViewState v;
  // The current location and the view centre take the target, while the minimap origin is rounded
  // toward zero to a multiple of 20: 39 becomes 20, -39 becomes -20 and -7 becomes 0.
  GoToLocation(v, 39, -39);
  EXPECT_EQ(v.CurrentX, 39);
  EXPECT_EQ(v.ViewCenterY, -39);
  EXPECT_EQ(v.MiniOriginX, 20);
  EXPECT_EQ(v.MiniOriginY, -20);
  GoToLocation(v, 40, -7);
  EXPECT_EQ(v.MiniOriginX, 40);
  EXPECT_EQ(v.MiniOriginY, 0);
}

TEST(Navigation, ArrowKeysMoveTheViewNearItsEdge) {
  struct Case {
    const char* name;
    TArrowKey key;
    int currentX, currentY, centreX;
    int newX, newY, newCentreX, moves;
  };
  // HalfCols 18, HalfRows 17, view centre 0/0.
  const Case cases[] = {
      {"right inside", TArrowKey::Right, 15, 0, 0, 16, 0, 0, 0},
      {"right past the edge", TArrowKey::Right, 16, 0, 0, 17, 0, 1, 1},
      {"left inside", TArrowKey::Left, -16, 0, 0, -17, 0, 0, 0},
      {"left past the edge", TArrowKey::Left, -17, 0, 0, -18, 0, -1, 1},
      {"left at the world's edge", TArrowKey::Left, -179, 0, -160, -179, 0, -161, 1},
      {"right at the world's edge", TArrowKey::Right, 180, 0, 160, 180, 0, 161, 1},
      {"down", TArrowKey::Down, 0, 14, 0, 0, 15, 0, 0},
      {"up", TArrowKey::Up, 0, 0, 0, 0, -1, 0, 0},
  };
  // With HalfCols 18, reaching 16 leaves the centre in place, while reaching 17 moves it by one
  // and counts as one move. At -179 a left key does not move the current location past the edge,
  // but it still moves the centre from -160 to -161.
  for (const Case& c : cases) {
    TViewState v;
    v.CurrentX = c.currentX;
    v.CurrentY = c.currentY;
    v.ViewCenterX = c.centreX;
    EXPECT_EQ(ArrowKey(v, c.key, 18, 17), c.moves) << c.name;
    EXPECT_EQ(v.CurrentX, c.newX) << c.name;
    EXPECT_EQ(v.CurrentY, c.newY) << c.name;
    EXPECT_EQ(v.ViewCenterX, c.newCentreX) << c.name;
  }
}

TEST(Navigation, DragThresholdsAndTheSeam) {
  struct Case {
    const char* name;
    bool minimap;
    int currentX, releasedX;
    bool drags;
    int newOrigin;  // view centre X or minimap origin X, starting at 0
  };
  const Case cases[] = {
      {"map: neighbour is a click", false, 10, 11, false, 0},
      {"map: two to the right", false, 10, 12, true, -2},
      {"map: across the seam", false, 179, -179, true, -2},
      {"minimap: 9 pixels", true, 10, 19, false, 0},
      {"minimap: 10 pixels", true, 10, 20, true, -10},
      {"minimap: across the seam", true, -175, 175, true, 10},
  };
  // A map drag needs two columns, and a minimap drag needs 10 pixels. The origin moves by the
  // negative of the shortest difference across the seam: 179 to -179 is +2, so -2. The current
  // location is never changed.
  for (const Case& c : cases) {
    TViewState v;
    v.CurrentX = c.currentX;
    const bool dragged = c.minimap ? DragMinimap(v, c.releasedX, 0) : DragMap(v, c.releasedX, 0);
    EXPECT_EQ(dragged, c.drags) << c.name;
    EXPECT_EQ(c.minimap ? v.MiniOriginX : v.ViewCenterX, c.newOrigin) << c.name;
    EXPECT_EQ(v.CurrentX, c.currentX) << c.name;
  }
}

TEST(Navigation, DistanceCaption) {
  // Results are Euclidean lengths, printed with up to fifteen significant digits and no trailing
  // zeros, so 3/4 gives "5".
  EXPECT_EQ(FormatDistance(3, 4), "5");
  EXPECT_EQ(FormatDistance(0, 0), "0");
  EXPECT_EQ(FormatDistance(1, 1), "1.4142135623731");
  EXPECT_EQ(FormatDistance(-180, 180), "254.558441227157");
}

TEST(Navigation, LocationCaptions) {
  // The bracketed X and Y are returned as strings without a range check, so 400 is kept as typed.
  EXPECT_EQ(SplitLocationCaption("Локация [-12/40]"), std::make_pair(std::string("-12"), std::string("40")));
  EXPECT_EQ(SplitLocationCaption("Перейти в [400/-7]"), std::make_pair(std::string("400"), std::string("-7")));
  EXPECT_FALSE(SplitLocationCaption("no group"));
  EXPECT_FALSE(SplitLocationCaption("a/b [1]"));
}

// 3/4 has seven link lines, but only the first five are offered, in order. 6/6 has a link line but
// no portal flag, so it offers none.
TEST(Navigation, PortalJumpsOfferTheFirstFive) {
  auto map = std::make_unique<TMap>();
  map->SetPortal(3, 4, true);
  for (int i = 1; i <= 7; ++i) map->AddLine(3, 4, "[" + std::to_string(i) + "/0]");
  map->SetPortal(5, 5, true);
  map->AddLine(5, 5, "[9/9]");
  map->AddLine(6, 6, "[9/9]");
  map->BuildPortalLinks();
  const auto jumps = PortalJumps(*map, 3, 4);
  ASSERT_EQ(jumps.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(jumps[i].ToX, i + 1);
  EXPECT_EQ(PortalJumps(*map, 5, 5).size(), 1u);
  EXPECT_TRUE(PortalJumps(*map, 6, 6).empty());
  map->SetPortal(3, 4, false);  // the table is stale until rebuilt, the flag counts
  EXPECT_TRUE(PortalJumps(*map, 3, 4).empty());
}

}  // namespace
}  // namespace vr
