/*
 * Derives animation frames from one shared tick counter: the marker's bob and the phases of portal
 * and building tiles.
 */
#include "core/view/Animation.h"

namespace vr {

int32_t NextAnimTick(int32_t animTick) {
  // 99998 wraps to 0, and a negative tick also resets to 0.
  const int32_t next = static_cast<int32_t>((int64_t{animTick} + 1) % 99999);
  return next < 0 ? 0 : next;
}

int MarkerBob(int32_t animTick) {
  static constexpr int kBob[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  int k = animTick % 8;
  if (k < 0) k += 8;
  return kBob[k];
}

int PortalFrame(int32_t animTick, int column, int row) {
  // Column and row shift the phase, so neighbouring tiles differ; a negative sum gives -1.
  const int64_t d = animTick / 2 + 2 * int64_t{column} + row + 600;
  return d < 0 ? -1 : static_cast<int>(d % kPortalFrames);
}

int BuildingFrame(int32_t animTick, int column, int row) {
  const int64_t d = (animTick / 2 + 2 * int64_t{column} + row + 1200) / 2;
  return d < 0 ? -1 : static_cast<int>(d % kBuildingFrames);
}

}  // namespace vr
