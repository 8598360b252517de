#pragma once
#include <cstdint>
#include <string_view>

#include "core/view/Settings.h"

namespace vr {

// The bounds and the arrow step of a spin edit of the settings dialog, and
// how its text becomes a value: a value never leaves the bounds, whether it
// is put in, typed or stepped.
struct TSpinRange {
  int Min = 0;
  int Max = 0;
  int Step = 1;

  int Clamp(int64_t v) const;
  // Text that is no integer counts as the minimum; typed values between the
  // bounds stay as typed, also off the step.
  int Read(std::string_view text) const;
  // The arrows: `steps` times the step from `value`, stopping at the bounds.
  int Stepped(int value, int steps) const;
};

inline constexpr TSpinRange kScaleSpin{kMinScale, kMaxScale, 5};
inline constexpr TSpinRange kDangerSpin{1, 15, 1};

}  // namespace vr
