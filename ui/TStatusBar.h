#pragma once
#include <QLabel>
#include <array>
#include <optional>

namespace vr {

// Three text panels over the bottom of the window: the hovered location's
// description, its X and its Y. While there is a route, a panel at the left
// holds its time, out of the way of the hover texts; after a merge, the panel
// beside it says what the merge did.
struct TStatusBar {
  QWidget* StatusBar1 = nullptr;
  std::array<QLabel*, 3> Panels{};
  QLabel* RoutePanel = nullptr;    // hidden without a route
  QLabel* MessagePanel = nullptr;  // hidden without a message
  static constexpr int kHeight = 19;
};

TStatusBar BuildStatusBar(QWidget* form);
// Panel 0 takes the width left over by the two 32-pixel panels, a margin and
// the route panel when it is shown.
void LayoutStatusBar(TStatusBar& bar, int clientWidth, int clientHeight);
// "Путь: N мин", or no route panel at all.
void ShowRouteTime(TStatusBar& bar, std::optional<int> minutes);
// What the last file command did; an empty text takes the panel away.
void ShowStatusMessage(TStatusBar& bar, const QString& text);

}  // namespace vr
