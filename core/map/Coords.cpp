#include "core/map/Coords.h"

namespace vr {

// Repeated addition of 360 would take millions of steps for values read from a
// damaged file, so the same result is reached with one remainder.
int WrapCoord(int64_t v) {
  int64_t r = (v + 179) % 360;  // -179 maps to 0
  if (r < 0) r += 360;
  return static_cast<int>(r - 179);
}

int WrapIndex(int64_t v) {
  int64_t r = (v + 180) % 360;
  if (r < 0) r += 360;
  return static_cast<int>(r - 180);
}

}  // namespace vr
