#include <gtest/gtest.h>

#include "map/Coords.h"

TEST(Coords, Smoke) { EXPECT_EQ(vr::WrapCoord(-180), 180); }
