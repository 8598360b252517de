// Drawing the main window: the minimap panel, the main map and the animation.
#include <QPainter>

#include "app/TForm1.h"
#include "view/TGeometry.h"

namespace vr {

void TForm1::FormResize() {
  const int w = width(), h = height();
  // The back surface is reallocated only when the window size changes, never below 1 x 1, and
  // starts in the button face colour.
  if (Images_.Surface.size() != size()) {
    QImage surface(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    surface.fill(ButtonFace());
    Images_.Surface = surface;
  }
  const int top = Description.Panel2->y();
  // The description panel keeps its top and a width of 271 and ends where the status bar begins.
  Description.Panel2->resize(271, std::max(0, h - top - TStatusBar::kHeight));
  Description.Memo1->setGeometry(0, 0, 271, Description.Panel2->height());
  Description.Panel7->raise();
  LayoutStatusBar(Status, w, h);
  FormPaint();
}

void TForm1::FormPaint() {
  DrawMinimapPanel();
  DrawMap();
}

void TForm1::DrawMap() { update(); }

void TForm1::BuildMinimap() {}

void TForm1::DrawMinimapPanel() { update(); }

void TForm1::ScrollMinimap(int dx, int dy) {
  vr::ScrollMinimap(View, dx, dy);
  DrawMinimapPanel();
}

void TForm1::Timer1Timer() {}

}  // namespace vr
