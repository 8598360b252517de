#pragma once
#include <QImage>
#include <optional>

#include "core/view/Settings.h"
#include "core/view/TGeometry.h"
#include "core/view/TViewState.h"
#include "render/TTarget.h"
#include "render/TWindowColors.h"

namespace vr {

class TMap;
class TMinimapRulers;

// Builds the whole-world minimap image and draws the minimap panel. The
// caller owns `imgMini` (kMiniImageSize x kMiniImageSize). The panel is a picture of
// kMiniPanelSize x kMiniPanelSize pixels of its own: rulers, arrows, frames,
// and the minimap window at (kMiniInset, kMiniInset).
class TMinimapRenderer {
 public:
  static constexpr QRgb kRouteColor = qRgb(224, 0, 128);

  TMinimapRenderer(const TMap& map, const TSettings& settings, const TMinimapRulers& rulers);

  // One pixel per location, the world repeated 2 x 2, so that any
  // kMiniSize x kMiniSize window of it is one rectangle.
  void BuildMinimap(QImage& imgMini) const;

  // Brings the pixels of location `where` in imgMini up to date with the
  // map; false when they already were. An image that was never built is
  // built whole.
  bool RedrawLocation(QImage& imgMini, TLocation where) const;

  // Draws the part `area` of the panel: rulers, arrows, the minimap window,
  // both frames and the region frame of the main view `mainView`.
  void DrawMinimapPanel(const TGeometry& mainView, const TViewState& view,
                        const TWindowColors& colors, const QImage& imgMini, QRect area,
                        const TTarget& target) const;

  // The pixel of the panel that shows `where`; none while the minimap window
  // does not show it.
  static std::optional<QPoint> PanelPixel(const TViewState& view, TLocation where);

 private:
  const TMap& map_;
  const TSettings& settings_;
  const TMinimapRulers& rulers_;
};

}  // namespace vr
