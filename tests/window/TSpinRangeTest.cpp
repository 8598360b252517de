/*
 * Checks the two spin ranges the window uses: Read turns typed text into a value, Clamp brings any
 * 64-bit value into range, and Stepped moves by arrow steps. The cases show the scale bounds at 15
 * and 40 with steps of 5, and the danger bounds at 1 and 15 with steps of 1. Text that holds no
 * integer gives the lower bound.
 */
#include <gtest/gtest.h>

#include "ui/TSpinRange.h"

namespace vr {
namespace {

TEST(SpinRange, TypedTextBecomesAValueWithinTheBounds) {
  struct Case {
    const char* text;
    int scale, danger;
  };
  // A leading space, a lone sign, trailing letters or empty text count as no integer and give the
  // lower bound. So does 2147483648, which does not fit in 32 bits, while 2147483647 fits and is
  // clamped to the upper bound.
  const Case cases[] = {
      {"100", 40, 15},  {"3", 15, 3},     {"", 15, 1},       {"17", 17, 15},
      {"20", 20, 15},   {"0", 15, 1},     {"-5", 15, 1},     {"+25", 25, 15},
      {"-", 15, 1},     {"12a", 15, 1},   {" 20", 15, 1},    {"7", 15, 7},
      {"40", 40, 15},   {"41", 40, 15},   {"2147483647", 40, 15},
      {"2147483648", 15, 1},  // beyond 32 bits: no integer at all
      {"-2147483648", 15, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kScaleSpin.Read(c.text), c.scale) << '"' << c.text << '"';
    EXPECT_EQ(kDangerSpin.Read(c.text), c.danger) << '"' << c.text << '"';
  }
}

TEST(SpinRange, ValuesPutInAreBroughtToTheNearestBound) {
  struct Case {
    int64_t value;
    int scale, danger;
  };
  const Case cases[] = {{10, 15, 10}, {15, 15, 15}, {23, 23, 15}, {41, 40, 15},
                        {0, 15, 1},   {-7, 15, 1},  {int64_t{1} << 40, 40, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(kScaleSpin.Clamp(c.value), c.scale) << c.value;
    EXPECT_EQ(kDangerSpin.Clamp(c.value), c.danger) << c.value;
  }
}

TEST(SpinRange, ArrowsStepAndStopAtTheBounds) {
  struct Case {
    int value, steps, scale;
  };
  // Scale steps by 5 from the given value, not to a multiple of 5: 17 up gives 22, 18 down would
  // give 13 and stops at 15, and 37 up stops at 40.
  const Case cases[] = {{20, 1, 25},  {20, -1, 15}, {15, -1, 15}, {40, 1, 40},   {17, 1, 22},
                        {37, 1, 40},  {18, -1, 15}, {20, 10, 40}, {20, -10, 15}, {20, 0, 20}};
  for (const Case& c : cases)
    EXPECT_EQ(kScaleSpin.Stepped(c.value, c.steps), c.scale) << c.value << " " << c.steps;
  EXPECT_EQ(kDangerSpin.Stepped(7, 1), 8);
  EXPECT_EQ(kDangerSpin.Stepped(1, -1), 1);
  EXPECT_EQ(kDangerSpin.Stepped(15, 1), 15);
  EXPECT_EQ(kScaleSpin.Stepped(2147483647, 2147483647), 40) << "no overflow";
}

}  // namespace
}  // namespace vr
