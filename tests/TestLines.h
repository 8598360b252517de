#pragma once
// Lets a test compare a location's description list with a plain list of
// texts: EXPECT_EQ(map.Lines(1, 2), (Texts{"a", "b"})).
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/map/TLines.h"

namespace vr {

using Texts = std::vector<std::string_view>;

inline bool operator==(const TLines& lines, const Texts& texts) {
  return std::equal(lines.begin(), lines.end(), texts.begin(), texts.end());
}

}  // namespace vr
