#pragma once
#include <QImage>

#include "core/Settings.h"
#include "core/TViewState.h"
#include "render/TWindowColors.h"

namespace vr {

class TMap;
class TMinimapRulers;

// Builds the whole-world minimap image and draws the minimap panel. The
// window owns `imgMini` (720 x 720) and the window surface (the whole client
// area); the client size for the region frame is the surface's size.
class TMinimapRenderer {
 public:
  static constexpr QRgb kRouteColor = qRgb(224, 0, 128);

  TMinimapRenderer(const TMap& map, const TSettings& settings, const TMinimapRulers& rulers);

  // One pixel per location, the world repeated 2 x 2, so that any 249 x 249
  // window of it is one rectangle.
  void BuildMinimap(QImage& imgMini) const;

  // The panel at x 0..270, y 25..295: rulers, arrows, the minimap window,
  // both frames and the main view's region frame.
  void DrawMinimapPanel(const TViewState& view, const TWindowColors& colors, const QImage& imgMini,
                        QImage& window) const;

 private:
  const TMap& map_;
  const TSettings& settings_;
  const TMinimapRulers& rulers_;
};

}  // namespace vr
