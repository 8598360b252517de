#pragma once
#include <QImage>

#include "core/Settings.h"

namespace vr {

// A copy of the base texture shifted to colour c, pixel by pixel with Tint.
QImage TintedTile(const QImage& base, TColor c);

}  // namespace vr
