// Drawing the main window: the renderers draw the minimap panel and the main
// map, the window places them on its surface, which paintEvent shows, and
// draws its own edge round the map.
#include <optional>

#include "core/view/Animation.h"
#include "core/view/MinimapGeometry.h"
#include "render/PixelOps.h"
#include "render/TMapRenderer.h"
#include "render/TMinimapRenderer.h"
#include "ui/TForm1.h"

namespace vr {

namespace {

// Where the minimap's picture lies on the window.
constexpr QPoint kMinimapOrigin(0, kMiniPanelTop);
constexpr QRgb kMapEdge = qRgb(255, 255, 255);

}  // namespace

void TForm1::FormResize() {
  const int w = width(), h = height();
  if (images_.Surface.size() != size()) {
    QImage surface(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    surface.fill(ButtonFace());
    images_.Surface = surface;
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

TMapRenderer TForm1::MapRenderer() const {
  return TMapRenderer(document_.Map(), Settings, images_.Tiles, images_.Sprites);
}

TMinimapRenderer TForm1::MinimapRenderer() const {
  return TMinimapRenderer(document_.Map(), Settings, images_.Rulers);
}

void TForm1::DrawMap() {
  const TGeometry g = Geometry();
  if (!g.HasMapArea()) return;
  if (images_.imgPart.size() != QSize(g.W, g.H))
    images_.imgPart = QImage(g.W, g.H, QImage::Format_RGB32);
  DrawMapArea(g, QRect(0, 0, g.W, g.H));
}

void TForm1::DrawMapArea(const TGeometry& g, QRect area) {
  MapRenderer().DrawMap(g, View, Colors(), area,
                        {TTarget{images_.imgPart, {}}, TTarget{images_.Surface, kMapOrigin}});
  // The white edge along the top of the map and down its left side; the top
  // line runs on 20 pixels past the window's right edge (clipped).
  const QRect shown = area.translated(kMapOrigin);
  const TPixels surface = TPixels(images_.Surface).Clipped(shown);
  const int edgeEnd = kPanelWidth + g.W + 20;
  FillRect(surface, kMapEdgeX, 0, edgeEnd - kMapEdgeX + 1, 1, kMapEdge);
  FillRect(surface, kMapEdgeX, 0, 1, images_.Surface.height(), kMapEdge);
  update(shown);
}

void TForm1::BuildMinimap() { MinimapRenderer().BuildMinimap(images_.imgMini); }

void TForm1::DrawMinimapPanel(QRect area) {
  MinimapRenderer().DrawMinimapPanel(Geometry(), View, Colors(), images_.imgMini, area,
                                     TTarget{images_.Surface, kMinimapOrigin});
  update(area.translated(kMinimapOrigin));
}

void TForm1::RedrawLocation(TLocation where, bool minimap) {
  const TGeometry g = Geometry();
  if (images_.imgPart.size() != QSize(g.W, g.H))
    DrawMap();
  else
    for (const QRect& r : TMapRenderer::LocationArea(g, where)) DrawMapArea(g, r);
  if (!minimap || !MinimapRenderer().RedrawLocation(images_.imgMini, where)) return;
  if (const std::optional<QPoint> pixel = TMinimapRenderer::PanelPixel(View, where))
    DrawMinimapPanel(QRect(*pixel, QSize(1, 1)));
}

void TForm1::Redraw(const TChangeNotice& notice) {
  switch (notice.What) {
    case TChange::LocationHidden:
      break;
    // An edit of one location redraws only what shows it; the minimap
    // shows no danger, radiation or mark.
    case TChange::LocationDetail:
    case TChange::LocationFlags:
    case TChange::LocationTerrain:
      if (notice.Where) {
        RedrawLocation(*notice.Where, notice.What != TChange::LocationDetail);
      } else {
        BuildMinimap();
        FormPaint();
      }
      if (notice.What == TChange::LocationTerrain) ShowCurrentLocation();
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
  const QRegion drawn = MapRenderer().AnimationTick(Geometry(), View, images_.imgPart,
                                                    TTarget{images_.Surface, kMapOrigin});
  View.AnimTick = NextAnimTick(View.AnimTick);
  if (!drawn.isEmpty()) update(drawn);
}

}  // namespace vr
