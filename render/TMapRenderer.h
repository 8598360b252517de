#pragma once
#include <QImage>
#include <QRegion>
#include <initializer_list>

#include "core/view/Settings.h"
#include "core/view/TGeometry.h"
#include "core/view/TViewState.h"
#include "render/TPixelView.h"
#include "render/TTarget.h"
#include "render/TWindowColors.h"

namespace vr {

class TMap;
class TMapSprites;
class TTerrainTiles;

// Draws the main map and its animation. A cheap view over the model, the
// settings and the prepared pictures. The map is a picture of W x H pixels
// (the geometry's), in pixels of its own: its label margins start at (0, 0).
// The caller says where the picture lies in the image it is drawn into.
class TMapRenderer {
 public:
  TMapRenderer(const TMap& map, const TSettings& settings, const TTerrainTiles& tiles,
               const TMapSprites& sprites);

  // Draws the part `area` of the map picture into each of the targets,
  // exactly as a drawing of the whole picture would leave it there. The
  // labels are painted on the first target and copied from there, so that
  // one should hold the whole area. Draws nothing when the geometry has no
  // map area.
  void DrawMap(const TGeometry& g, const TViewState& view, const TWindowColors& colors,
               QRect area, std::initializer_list<TTarget> targets) const;

  // The parts of the map picture that an edit of the location `where` can
  // change: its cells wherever the view shows it (the world wraps, so a wide
  // view shows a location more than once), with the neighbours whose road
  // links end in them and as far as its icons reach.
  static QRegion LocationArea(const TGeometry& g, TLocation where);

  // The 100 ms step at view.AnimTick, drawn over `target` where the map
  // picture `composed` lies: portals and buildings on even ticks, then the
  // marker pin as it stands at the next tick, each over its cells restored
  // from `composed`. Returns the area of the target image it drew on, which
  // is all that needs showing again; the caller advances the tick.
  QRegion AnimationTick(const TGeometry& g, const TViewState& view, const QImage& composed,
                        const TTarget& target) const;

 private:
  struct TSources;  // what a drawing reads, taken once per drawing

  // Terrain, grid, roads and icons: everything below the labels, for the
  // pixels of `img`.
  void Compose(const TPixels& img, const TSources& src, const TGeometry& g,
               QRgb background) const;
  void DrawTerrainCell(const TPixels& img, const TSources& src, const TGeometry& g, int x, int y,
                       QRgb background) const;
  void DrawGrid(const TPixels& img, const TGeometry& g) const;
  void DrawRoadsOfCell(const TPixels& img, const TSources& src, const TGeometry& g, int x,
                       int y) const;
  void DrawIconsOfCell(const TPixels& img, const TSources& src, const TGeometry& g, int x,
                       int y) const;
  // These two return what they drew on.
  QRegion DrawLabels(const TGeometry& g, const TWindowColors& colors, QRect area,
                     const TTarget& target) const;
  QRect DrawHighlight(const TPixels& img, const TGeometry& g, const TViewState& view,
                      const TWindowColors& colors) const;
  // Each returns the area it drew on, empty when it drew nothing.
  QRect AnimateCell(const TPixels& window, const TConstPixels& composed, const TSources& src,
                    const TGeometry& g, int32_t tick, int x, int y) const;
  QRect DrawMarker(const TPixels& window, const TConstPixels& composed, const TGeometry& g,
                   int32_t markerX, int32_t markerY, int32_t tick) const;

  const TMap& map_;
  const TSettings& settings_;
  const TTerrainTiles& tiles_;
  const TMapSprites& sprites_;
};

}  // namespace vr
