#pragma once
#include "core/view/TViewState.h"

namespace vr::test {

// A view centred on the location (x, y), all else as a fresh view has it.
inline TViewState Centered(int x, int y) {
  TViewState v;
  v.ViewCenterX = x;
  v.ViewCenterY = y;
  return v;
}

}  // namespace vr::test
