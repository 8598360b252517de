#pragma once
#include <QImage>
#include <QRegion>
#include <utility>

#include "core/Settings.h"
#include "core/TGeometry.h"
#include "render/TPixelView.h"
#include "core/TViewState.h"
#include "render/TWindowColors.h"

namespace vr {

class TMap;
class TMapSprites;
class TTerrainTiles;

// Draws the main map and its animation. A cheap view over the model, the
// settings and the prepared pictures; the window owns the images it draws on:
// `imgPart`, the composed map (W x H), and `window`, the surface of the whole
// client area, which the window shows in its paint event. The client size is
// the window surface's size.
class TMapRenderer {
 public:
  TMapRenderer(const TMap& map, const TSettings& settings, const TTerrainTiles& tiles,
               const TMapSprites& sprites);

  // Recomposes imgPart (resized to W x H) and copies it to the window at
  // (271, 0). Draws nothing when the client area has no map area.
  void DrawMap(const TViewState& view, const TWindowColors& colors, QImage& imgPart,
               QImage& window) const;

  // The 100 ms step at view.AnimTick: portals and buildings on even ticks,
  // then the marker pin as it stands at the next tick, each over its cells
  // restored from imgPart. Returns the window area it drew on, which is all
  // that needs showing again; the caller advances the tick.
  QRegion AnimationTick(const TViewState& view, const QImage& imgPart, QImage& window) const;

 private:
  struct TSources;  // what a drawing reads, taken once per drawing

  void DrawTerrainCell(const TPixels& img, const TSources& src, const TGeometry& g, int x, int y,
                       QRgb background) const;
  void DrawGrid(const TPixels& img, const TGeometry& g) const;
  void DrawRoadsOfCell(const TPixels& img, const TSources& src, const TGeometry& g, int x,
                       int y) const;
  void DrawIconsOfCell(const TPixels& img, const TSources& src, const TGeometry& g, int x,
                       int y) const;
  // The areas they drew on: the column and the row labels, the squares.
  std::pair<QRect, QRect> DrawLabels(QImage& img, const TGeometry& g,
                                     const TWindowColors& colors) const;
  QRect DrawHighlight(const TPixels& img, const TGeometry& g, const TViewState& view,
                      const TWindowColors& colors) const;
  // Each returns the area it drew on, empty when it drew nothing.
  QRect AnimateCell(const TPixels& window, const TConstPixels& part, const TSources& src,
                    const TGeometry& g, int32_t tick, int x, int y) const;
  QRect DrawMarker(const TPixels& window, const TConstPixels& part, const TSources& src,
                   const TGeometry& g, int32_t markerX, int32_t markerY, int32_t tick) const;

  const TMap& map_;
  const TSettings& settings_;
  const TTerrainTiles& tiles_;
  const TMapSprites& sprites_;
};

}  // namespace vr
