#pragma once
#include <QLabel>
#include <array>

namespace vr {

// Three text panels over the bottom of the window: the hovered location's
// description, its X and its Y.
struct TStatusBar {
  QWidget* StatusBar1 = nullptr;
  std::array<QLabel*, 3> Panels{};
  static constexpr int kHeight = 19;
};

TStatusBar BuildStatusBar(QWidget* form);
// Panel 0 takes the width left over by the two 32-pixel panels and a margin.
void LayoutStatusBar(TStatusBar& bar, int clientWidth, int clientHeight);

}  // namespace vr
