// Drawing the main window: the minimap panel, the main map and the animation,
// all onto the window surface that paintEvent shows.
#include <QPainter>

#include "ui/TForm1.h"
#include "render/TMapRenderer.h"
#include "render/TMinimapRenderer.h"

namespace vr {

void TForm1::FormResize() {
  const int w = width(), h = height();
  if (Images_.Surface.size() != size()) {
    QImage surface(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    surface.fill(ButtonFace());
    Images_.Surface = surface;
  }
  const int top = Description.Panel2->y();
  Description.Panel2->resize(kPanelWidth, std::max(0, h - top - TStatusBar::kHeight));
  Description.Memo1->setGeometry(0, 0, kPanelWidth, Description.Panel2->height());
  Description.Panel7->raise();
  LayoutStatusBar(Status, w, h);
  FormPaint();
}

void TForm1::FormPaint() {
  DrawMinimapPanel();
  DrawMap();
}

void TForm1::DrawMap() {
  TMapRenderer(Document_.Map(), Settings, Images_.Tiles, Images_.Sprites)
      .DrawMap(View, Colors(), Images_.imgPart, Images_.Surface);
  update(QRect(kPanelWidth, 0, width() - kPanelWidth, height()));
}

void TForm1::BuildMinimap() {
  TMinimapRenderer(Document_.Map(), Settings, Images_.Rulers).BuildMinimap(Images_.imgMini);
}

void TForm1::DrawMinimapPanel() {
  TMinimapRenderer(Document_.Map(), Settings, Images_.Rulers)
      .DrawMinimapPanel(View, Colors(), Images_.imgMini, Images_.Surface);
  update(QRect(0, kMiniPanelTop, kMiniPanelSize, kMiniPanelSize));
}

void TForm1::Redraw(const TChangeNotice& notice) {
  switch (notice.What) {
    case TChange::LocationHidden:
      break;
    case TChange::LocationDetail:
      DrawMap();
      break;
    case TChange::LocationFlags:
      BuildMinimap();
      DrawMinimapPanel();
      DrawMap();
      break;
    case TChange::LocationTerrain:
      BuildMinimap();
      DrawMinimapPanel();
      DrawMap();
      ShowCurrentLocation();
      break;
    case TChange::CurrentLocation:
      DrawMap();
      ShowCurrentLocation();
      break;
    case TChange::View:
      DrawMinimapPanel();
      DrawMap();
      ShowCurrentLocation();
      break;
    case TChange::ViewCentre:
      FormPaint();
      break;
    case TChange::MinimapOrigin:
      DrawMinimapPanel();
      break;
    // After a whole map is read the side panel shows it too: kept as it was,
    // the memo would write the old map's description into the new one.
    case TChange::Jump:
    case TChange::WholeMap:
      BuildMinimap();
      FormPaint();
      ShowCurrentLocation();
      break;
    case TChange::Route:
      BuildMinimap();
      FormPaint();
      break;
    case TChange::Settings:
      RebuildTerrainTiles();
      ColorGroundButtons();
      BuildMinimap();
      FormResize();
      break;
    case TChange::WindowSize:
      FormResize();
      break;
  }
  // The panel shows what the user set in it; after an undo or a redo it must
  // show the map as stored.
  if (notice.FromHistory && notice.What != TChange::LocationTerrain &&
      notice.What != TChange::WholeMap)
    ShowCurrentLocation();
  UpdateHistoryActions();
}

void TForm1::Timer1Timer() {
  // Only what the step drew is shown again: an idle window costs as much as
  // its animated cells, whatever its size.
  const QRegion drawn = TMapRenderer(Document_.Map(), Settings, Images_.Tiles, Images_.Sprites)
                            .AnimationTick(View, Images_.imgPart, Images_.Surface);
  View.AnimTick = NextAnimTick(View.AnimTick);
  if (!drawn.isEmpty()) update(drawn);
}

}  // namespace vr
