/*
 * Helpers for the windows' pixel-placed controls: the small fixed 8-point font, and labels sized
 * to their text.
 */
#include "ui/PixelLayout.h"

namespace vr {

void UsePixelLayoutFont(QWidget& window) {
  QFont small = window.font();
  small.setPointSize(8);
  window.setFont(small);
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace vr
