/*
 * Shifts column labels by their value's tens, truncated toward zero: values -9 through 9 all get
 * 6.
 */
#include "core/view/CoordinateLabels.h"

namespace vr {

int LabelShift(int n) {
  const int q = n / 10;
  if (q <= -10) return -3;
  if (q <= -2) return -1;
  if (q == -1) return 2;
  if (q == 0) return 6;
  if (q == 1) return 4;
  if (q <= 9) return 2;
  return 0;
}

}  // namespace vr
