/*
 * Keeps spin values in bounds; clamping is done in 64 bits, so a stepped sum past the int range
 * cannot wrap before it is bounded.
 */
#include "ui/TSpinRange.h"

#include <algorithm>

#include "core/base/Text.h"

namespace vr {

int TSpinRange::Clamp(int64_t v) const {
  return static_cast<int>(std::clamp<int64_t>(v, Min, Max));
}

int TSpinRange::Read(std::string_view text) const {
  int32_t v = 0;
  return ParseInt32(text, v) ? Clamp(v) : Min;
}

int TSpinRange::Stepped(int value, int steps) const {
  return Clamp(int64_t{value} + int64_t{steps} * Step);
}

}  // namespace vr
