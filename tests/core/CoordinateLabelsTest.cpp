/*
 * Checks LabelShift against a table of label values.
 */
#include <gtest/gtest.h>

#include "core/view/CoordinateLabels.h"

namespace vr {
namespace {

struct ShiftCase {
  int n, shift;
};

class LabelShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(LabelShiftTest, ShiftsByTens) { EXPECT_EQ(LabelShift(GetParam().n), GetParam().shift); }

// The cases sit at the ends of each band: -180..-100 gives -3, -99..-20 gives -1, -19..-10 gives
// 2, -9..9 gives 6, 10..19 gives 4, 20..99 gives 2 and 100..180 gives 0.
INSTANTIATE_TEST_SUITE_P(Table, LabelShiftTest,
                         ::testing::Values(ShiftCase{-180, -3}, ShiftCase{-100, -3},
                                           ShiftCase{-99, -1}, ShiftCase{-20, -1},
                                           ShiftCase{-19, 2}, ShiftCase{-10, 2}, ShiftCase{-9, 6},
                                           ShiftCase{0, 6}, ShiftCase{9, 6}, ShiftCase{10, 4},
                                           ShiftCase{19, 4}, ShiftCase{20, 2}, ShiftCase{99, 2},
                                           ShiftCase{100, 0}, ShiftCase{180, 0}));

}  // namespace
}  // namespace vr
