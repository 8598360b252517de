#pragma once
#include <QRgb>

namespace vr {

// The window's own colours, which the views take from the platform palette.
struct TWindowColors {
  QRgb Background = qRgb(240, 240, 240);  // button face: margins, label boxes
  QRgb Text = qRgb(0, 0, 0);              // window text: coordinate labels
};

}  // namespace vr
