#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/TMap.h"
#include "core/view/TViewState.h"

// The rules by which the user moves around the world; the window's handlers
// apply them and ask for the redraws.
namespace vr {

// Typed and stepped coordinates stop at the edge of -179..180; they do not wrap.
int ClampCoordinate(int64_t v);

// What the two coordinate boxes ask for: nothing while one is empty or holds a
// lone sign; a box that is no number keeps its coordinate.
std::optional<std::pair<int, int>> ReadCoordinateBoxes(std::string_view ex, std::string_view ey,
                                                       int currentX, int currentY);

// Makes (x, y) current and the view centre; the minimap origin rounds it
// toward zero to a multiple of 20.
void GoToLocation(TViewState& view, int x, int y);

// The keys that move the current location; the window turns its own key
// codes into these and ignores every other key.
enum class TArrowKey { Left, Up, Right, Down };

// Moves the current location by an arrow key and lets the view follow it
// when it comes near the edge. Returns how many times the view centre moved
// (each move redraws the minimap panel).
int ArrowKey(TViewState& view, TArrowKey key, int halfCols, int halfRows);

// High-resolution wheels and touchpads send a notch of the wheel in parts.
// Adds a wheel event's angle to what is pending and takes the whole notches
// out of it (negative when turned down); the rest stays pending.
inline constexpr int kWheelNotch = 120;
int TakeWheelNotches(int& pending, int angle);

// A release this far from the pressed location is a drag: 2 locations on the
// main map, 10 pixels on the minimap.
inline constexpr int kMapDragThreshold = 2;
inline constexpr int kMinimapDragThreshold = 10;
// Moves the main view so that the current location lies under the released
// location; false for a plain click.
bool DragMap(TViewState& view, int releasedX, int releasedY);
// Moves the minimap's content the same way.
bool DragMinimap(TViewState& view, int releasedX, int releasedY);

// The straight distance of a location from 0/0, as the context menu shows it:
// up to 15 significant digits, no trailing zeros.
std::string FormatDistance(int x, int y);

// The texts between the first "[" and "/" and between that "/" and the first
// "]" of a menu caption; nothing when the caption has no such group.
std::optional<std::pair<std::string, std::string>> SplitLocationCaption(std::string_view caption);

// The route's destination from the first context-menu item's caption: X is
// taken, then Y; a part that is no integer ends the reading there, and what
// is already stored stays.
void ReadRouteDestination(std::string_view caption, int32_t& toX, int32_t& toY);

// The teleport jumps the context menu offers for a location: its first five
// links in table order, and only when the location is a portal. Targets come
// folded into -179..180, where the route search lands them too, so a jump
// never stops at the clamped edge of a far target.
std::vector<TPortalLink> PortalJumps(const TMap& map, int x, int y);
inline constexpr int kMaxPortalJumps = 5;

}  // namespace vr
