/*
 * Tests the animation helpers: the marker's bob cycle, the wrap of the animation tick, and the
 * portal and building frame numbers, including negative and extreme cells.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/view/Animation.h"

namespace vr {
namespace {

TEST(Animation, MarkerBobCycle) {
  const int expected[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1};
  for (int t = 0; t < 10; ++t) EXPECT_EQ(MarkerBob(t), expected[t]) << t;
  // 99998, the highest tick, lies 6 past a multiple of the eight-step cycle.
  EXPECT_EQ(MarkerBob(99998), MarkerBob(6));
  EXPECT_EQ(MarkerBob(-1), 1);  // never outside the table
}

TEST(Animation, TickWrapsBelow99999) {
  EXPECT_EQ(NextAnimTick(0), 1);
  EXPECT_EQ(NextAnimTick(99997), 99998);
  EXPECT_EQ(NextAnimTick(99998), 0);
  // INT_MAX + 1 is computed in 64 bits so the expected value itself cannot overflow.
  EXPECT_EQ(NextAnimTick(INT_MAX), static_cast<int>((int64_t{INT_MAX} + 1) % 99999));
}

struct FrameNumberCase {
  int tick, x, y, portal, building;
};

class FrameNumberTest : public ::testing::TestWithParam<FrameNumberCase> {};

TEST_P(FrameNumberTest, FollowsTheTickAndTheCell) {
  const auto [tick, x, y, portal, building] = GetParam();
  EXPECT_EQ(PortalFrame(tick, x, y), portal);
  EXPECT_EQ(BuildingFrame(tick, x, y), building);
}

// The rows fit (600 + tick/2 + 2x + y) mod 18 for portals and (1200 + tick/2 + 2x + y) / 2 mod 7
// for buildings; the lower rows pin where each turns to -1.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameNumberTest,
    ::testing::Values(FrameNumberCase{0, 0, 0, 600 % 18, 600 % 7},
                      FrameNumberCase{2, 0, 0, 601 % 18, (1201 / 2) % 7},
                      FrameNumberCase{4, 0, 0, 602 % 18, (1202 / 2) % 7},
                      FrameNumberCase{0, 1, 0, 602 % 18, 601 % 7},
                      FrameNumberCase{0, 0, 1, 601 % 18, (1201 / 2) % 7},
                      // Portal dividend exactly 0 and just below.
                      FrameNumberCase{0, -300, 0, 0, 300 % 7},
                      FrameNumberCase{0, -300, -1, -1, (599 / 2) % 7},
                      // Building dividend -1 still truncates to frame 0; -2 draws none.
                      FrameNumberCase{0, -600, -1, -1, 0}, FrameNumberCase{0, -600, -2, -1, -1},
                      FrameNumberCase{0, INT_MIN, INT_MIN, -1, -1}));

}  // namespace
}  // namespace vr
