#pragma once
#include <optional>

#include "core/view/TGeometry.h"

namespace vr {

// What changed, for the window's one redraw entry, which alone decides what
// is redrawn for it and in which order.
enum class TChange {
  LocationDetail,   // danger, radiation or mark: only the main map shows them
  LocationFlags,    // road, dome, mine, portal, buildings: both maps
  LocationTerrain,  // terrain or explored: both maps and the terrain buttons
  LocationHidden,   // monsters or description lines: neither map shows them
  CurrentLocation,  // another location selected on the main map
  View,             // view centre and current location moved together
  ViewCentre,       // only the view moved: the wheel, a drag under way, a zoom
  MinimapOrigin,    // the minimap scrolled
  Jump,             // a jump by coordinates: the marker, the boxes, the menu
  WholeMap,         // the map loaded, or other maps laid over it
  Route,            // a route found or cleared
  Settings,         // the settings changed: tiles, colours, scale
  WindowSize,       // the client area resized
};

// What the document announces after a change.
struct TChangeNotice {
  TChange What = TChange::WholeMap;
  std::optional<TLocation> Where;  // the location an edit of one location changed
  // An undo or a redo: the side panel, which shows what the user set in it,
  // must show the map as stored again.
  bool FromHistory = false;
};

}  // namespace vr
