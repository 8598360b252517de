#pragma once
#include <cstdint>
#include <optional>

#include "core/view/CoordinateLabels.h"
#include "core/view/TViewState.h"

namespace vr {

// The main window's layout, in client pixels.
inline constexpr int kPanelWidth = 271;  // the side panel's width; the map image starts here
// The white edge that the window draws down the map's left side, over the
// map picture's label margin.
inline constexpr int kMapEdgeX = 276;
// Presses on the main map count from here: the first pixels right of the
// panel and the top label strip select nothing.
inline constexpr int kMapPressLeft = 281, kMapPressTop = 21;

struct TLocation {
  int X = 0, Y = 0;
  bool operator==(const TLocation&) const = default;
};

// What the main map shows for a client area, a scale and a view centre.
// The settings keep the scale in kMinScale..kMaxScale, but any value is safe
// here: scales of 0 or below draw no map (the divisions then use 1), scales
// above kMaxGeometryScale are taken as that, and view values far outside the
// world are folded into it, so that no pixel position can overflow.
class TGeometry {
 public:
  static constexpr int kMaxGeometryScale = 1000;

  TGeometry(int clientWidth, int clientHeight, int scale, const TViewState& view);

  int W = 0, H = 0;  // size of the map image; never negative
  int Scale = 1;     // the scale the pixel formulas use, at least 1
  int HalfCols = 0, HalfRows = 0;
  // Columns and rows round the view centre, not folded into the world.
  int Left = 0, Right = 0, Top = 0, Bottom = 0;

  // False when the client area is kPanelWidth pixels wide or less, or the
  // scale is not positive: the main map is then neither drawn nor animated.
  bool HasMapArea() const { return hasMapArea_; }

  // The leftmost pixel of a column and the top pixel of a row, in the map
  // image and on the window.
  int ColumnLeft(int column) const { return kLabelMarginLeft + (column - Left) * Scale; }
  int RowTop(int row) const { return kLabelMarginTop + (row - Top) * Scale; }
  int WindowColumnLeft(int column) const { return kPanelWidth + ColumnLeft(column); }
  int WindowRowTop(int row) const { return RowTop(row); }

  // Every drawn cell, column by column; what a cell draws is clipped by the
  // image, so none is skipped (a road or icon may reach into a visible cell).
  template <class F>
  void ForEachDrawnCell(F&& f) const {
    for (int x = Left; x <= Right + 1; ++x)
      for (int y = Top; y <= Bottom + 1; ++y) f(x, y);
  }
  // The drawn cells of one row, for drawing the image band by band.
  template <class F>
  void ForEachDrawnCellOfRow(int row, F&& f) const {
    for (int x = Left; x <= Right + 1; ++x) f(x, row);
  }

  // Unwrapped column and row under a window pixel of the main map area.
  TLocation MapPixelToLocation(int x, int y) const;

  // Where a stored location (CurrentX, MarkerX, ...) is drawn: the first drawn
  // column (row) in [first, last] whose WrapCoord equals the location's, so
  // that a window straddling the world's edge shows it where its terrain is.
  // Otherwise the value itself, as the pixel formulas would take it.
  static int Place(int location, int first, int last);
  int PlaceColumn(int location) const { return Place(location, Left, Right + 1); }
  int PlaceRow(int location) const { return Place(location, Top, Bottom + 1); }

 private:
  bool hasMapArea_ = false;
};

// Keeps a view value whose pixel arithmetic could overflow inside the world.
int TameCoord(int32_t v);

// A pixel of the window's client area.
struct TPixel {
  int X = 0, Y = 0;
  bool operator==(const TPixel&) const = default;
};

// Zooming stops at the multiples of kScaleStep within kMinScale..kMaxScale.
inline constexpr int kScaleStep = 5;

// The scale `steps` zoom steps away, in (larger cells) when positive. A scale
// between two stops, as a typed one may be, goes to the next stop in the
// zoom's direction; a zoom past the last stop keeps the scale.
int ZoomedScale(int scale, int steps);

// The view centre that, at `scale`, puts `location` (a column and row as
// MapPixelToLocation gives them, wrapped or not) under the window pixel `at`
// of the main map; folded into the world. The centre is whole locations, so
// the location stays under the pixel while its cell may move by up to a
// cell less one pixel.
TLocation CentreKeeping(int clientWidth, int clientHeight, int scale, TLocation location,
                        TPixel at);

// The window pixel a zoom keeps its location under: the pointer's when it is
// over the map (above `mapBottom`, where the status bar begins); otherwise
// the middle of the current location's cell when that is on the map; otherwise
// the middle of the view centre's.
TPixel ZoomAnchor(const TGeometry& geometry, const TViewState& view, int mapBottom,
                  std::optional<TPixel> pointer);

// Changes `scale` by `steps` zoom steps and moves the view centre so that the
// location under `anchor` stays there. False, changing nothing, when the
// scale is already at the stop the zoom goes towards.
bool Zoom(int32_t& scale, TViewState& view, int clientWidth, int clientHeight, int steps,
          TPixel anchor);

}  // namespace vr
