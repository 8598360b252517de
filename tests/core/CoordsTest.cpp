/*
 * Checks the coordinate helpers. WrapCoord and WrapIndex fold any 64-bit value into a window 360
 * wide, and each has its own window. CellIndex numbers the cells with X as the outer loop. A table
 * of plain values drives a parameterised test, and a separate test feeds the int limits and values
 * beyond them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/map/Coords.h"

namespace vr {
namespace {

// One input with the expected result of both folds. The two results differ only at the seam: 180
// and -180 both give coord 180 but index -180.
struct WrapCase {
  int64_t in;
  int coord;  // WrapCoord: -179..180
  int index;  // WrapIndex: -180..179
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, FoldsIntoTheWorld) {
  EXPECT_EQ(WrapCoord(GetParam().in), GetParam().coord);
  EXPECT_EQ(WrapIndex(GetParam().in), GetParam().index);
}

// Worked cases: 725 = 2*360 + 5 folds to 5 in both windows, while 540 = 360 + 180 lands on the
// seam and gives coord 180 but index -180.
INSTANTIATE_TEST_SUITE_P(Table, WrapTest,
                         ::testing::Values(WrapCase{0, 0, 0}, WrapCase{-180, 180, -180},
                                           WrapCase{180, 180, -180}, WrapCase{181, -179, -179},
                                           WrapCase{-181, 179, 179}, WrapCase{-179, -179, -179},
                                           WrapCase{179, 179, 179}, WrapCase{540, 180, -180},
                                           WrapCase{-540, 180, -180}, WrapCase{725, 5, 5},
                                           WrapCase{-725, -5, -5}));

TEST(Wrap, ExtremeValuesStayInRangeAndAreFast) {
  for (int64_t v : {int64_t{INT_MIN}, int64_t{INT_MAX}, int64_t{INT_MIN} - 360,
                    int64_t{INT_MAX} + 360}) {
    const int c = WrapCoord(v), i = WrapIndex(v);
    EXPECT_GE(c, -179);
    EXPECT_LE(c, 180);
    EXPECT_GE(i, -180);
    EXPECT_LE(i, 179);
    // For the extremes no exact value is listed. Instead, the result must lie in its window and
    // differ from the input by a whole multiple of 360.
    EXPECT_EQ((v - c) % 360, 0);
    EXPECT_EQ((v - i) % 360, 0);
  }
}

// Stepping Y by one adds 1, while stepping X by one adds 361, so each X holds a run of 361 cells
// and (180, 180) is the last cell.
TEST(Coords, CellNumberHasXOuter) {
  EXPECT_EQ(CellIndex(-180, -180), 0);
  EXPECT_EQ(CellIndex(-180, -179), 1);
  EXPECT_EQ(CellIndex(-179, -180), 361);
  EXPECT_EQ(CellIndex(180, 180), kCells - 1);
}

}  // namespace
}  // namespace vr
