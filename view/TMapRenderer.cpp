/*
 * Composes the visible map in an offscreen image, layer by layer: terrain, grid, roads, icons,
 * coordinate labels and the highlight of the current cell. It then copies the result into the
 * window image beside the side panel. The animation works on the window image only: it restores a
 * cell from the offscreen image and draws the current frame over it, so DrawMap must have filled
 * imgPart at the current geometry before AnimationTick uses it. Each call builds a new TGeometry
 * from the window size, the scale and the view state to place the cells.
 */
#include "view/TMapRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "map/Coords.h"
#include "map/TMap.h"
#include "view/PixelOps.h"
#include "view/TMapSprites.h"
#include "view/TTerrainTiles.h"

namespace vr {

namespace {

constexpr QRgb kHighlightBlue = qRgb(0, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);
// Labels are measured at 96 dpi on every platform, so the 8-point font has
// the same pixel size everywhere.
constexpr int kDotsPerMeter96Dpi = 3780;

// A source position inside a tile that repeats every `period` pixels after
// its first `period` (the template's quarters are identical).
int WrapTileOffset(int v, int size, int period) {
  // With size 150 and period 100, 130 stays 130, while 170 becomes 100 + 70 % 50 = 120, repeating
  // the part past the first period.
  if (v < size) return v;
  if (size > period) return period + (v - period) % (size - period);
  // A tile no larger than the period simply repeats, so with size 80 the offset 90 becomes 10.
  return v % size;
}

// The s x s block of a tile at the cell's screen-fixed texture offset.
void CopyTileBlock(const QImage& tile, int cellX, int cellY, int s, QImage& dst) {
  const int tw = tile.width(), th = tile.height();
  if (tw <= 0 || th <= 0) return;
  // The offset follows the cell's screen position modulo 100 by 75, so the texture stays fixed on
  // screen and neighbouring cells continue it.
  const int ox = WrapTileOffset(cellX % 100, tw, 100);
  const int oy = WrapTileOffset(cellY % 75, th, 75);
  // If the whole block lies inside the tile, a single copy is enough.
  if (ox + s <= tw && oy + s <= th) {
    CopyRect(tile, {ox, oy}, {s, s}, dst, {cellX, cellY});
    return;
  }
  // Only scales beyond the tile (never offered by the settings) come here.
  for (int r = 0; r < s; ++r) {
    const int sy = WrapTileOffset(oy + r, th, 75);
    for (int c = 0; c < s;) {
      const int sx = WrapTileOffset(ox + c, tw, 100);
      const int run = std::min(s - c, tw - sx);
      CopyRect(tile, {sx, sy}, {run, 1}, dst, {cellX + c, cellY + r});
      c += run;
    }
  }
}

QFont LabelFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

}  // namespace

TMapRenderer::TMapRenderer(const TMap& map, const TSettings& settings, const TTerrainTiles& tiles,
                           const TMapSprites& sprites)
    : map_(map), settings_(settings), tiles_(tiles), sprites_(sprites) {}

void TMapRenderer::DrawMap(const TViewState& view, const TWindowColors& colors, QImage& imgPart,
                           QImage& window) const {
  const TGeometry g(window.width(), window.height(), settings_.Scale, view);
  if (!g.HasMapArea()) return;
  EnsureDirect(window);
  // The offscreen image is kept between calls and replaced only when its size or format differs.
  if (imgPart.size() != QSize(g.W, g.H) || imgPart.format() != QImage::Format_RGB32)
    imgPart = QImage(g.W, g.H, QImage::Format_RGB32);
  // These dots per metre make QPainter in DrawLabels size the 8-point font in pixels as at 96 dpi.
  imgPart.setDotsPerMeterX(kDotsPerMeter96Dpi);
  imgPart.setDotsPerMeterY(kDotsPerMeter96Dpi);
  FillRect(imgPart, imgPart.rect(), colors.Background);

  // Each pass covers all drawn cells before the next begins, so roads lie over every terrain block
  // and icons over every road.
  g.ForEachDrawnCell([&](int x, int y) { DrawTerrainCell(imgPart, g, x, y); });
  if (settings_.ShowGrid) DrawGrid(imgPart, g);
  if (settings_.ShowRoad) g.ForEachDrawnCell([&](int x, int y) { DrawRoadsOfCell(imgPart, g, x, y); });
  g.ForEachDrawnCell([&](int x, int y) { DrawIconsOfCell(imgPart, g, x, y); });
  DrawLabels(imgPart, g, colors);
  DrawHighlight(imgPart, g, view, colors);

  // The whole offscreen image goes into the window kPanelWidth pixels in from the left.
  CopyRect(imgPart, {0, 0}, imgPart.size(), window, {kPanelWidth, 0});
  // The white edge along the top of the map and down its left side.
  FillRect(window, QRect(QPoint(276, 0), QPoint(g.W + 291, 0)), kWhite);
  FillRect(window, QRect(276, 0, 1, window.height()), kWhite);
}

void TMapRenderer::DrawTerrainCell(QImage& img, const TGeometry& g, int x, int y) const {
  const int s = g.Scale, x0 = g.CellX(x), y0 = g.CellY(y);
  if (map_.IsUnexplored(x, y)) {
    // One pixel short on the right and bottom: the question marks never join.
    const int o = 40 - s / 2;
    CopyRect(sprites_.imgEmpty, {o, o}, {s - 1, s - 1}, img, {x0, y0});
    return;
  }
  CopyTileBlock(tiles_.For(map_.HasDome(x, y), map_.GetTerrain(x, y)), x0, y0, s, img);
}

void TMapRenderer::DrawGrid(QImage& img, const TGeometry& g) const {
  const QRgb color = ToQRgb(settings_.ColorGrid);
  const int s = g.Scale;
  const int bottom = kLabelMarginTop + (g.Bottom - g.Top + 1) * s;  // excluded
  const int right = kLabelMarginLeft + (g.Right - g.Left + 1) * s;  // excluded
  // Each line lies on the pixel just before a cell's first pixel; the loops run one past Right and
  // Bottom to close off the last cells.
  for (int x = g.Left; x <= g.Right + 1; ++x)
    FillRect(img, QRect(QPoint(g.CellX(x) - 1, kLabelMarginTop), QPoint(g.CellX(x) - 1, bottom - 1)),
             color);
  for (int y = g.Top; y <= g.Bottom + 1; ++y)
    FillRect(img, QRect(QPoint(kLabelMarginLeft, g.CellY(y) - 1), QPoint(right - 1, g.CellY(y) - 1)),
             color);
}

void TMapRenderer::DrawRoadsOfCell(QImage& img, const TGeometry& g, int x, int y) const {
  if (!map_.HasRoad(x, y)) return;
  const QRgb color = ToQRgb(settings_.ColorRoad);
  const int s = g.Scale, h = s / 2, x0 = g.CellX(x), y0 = g.CellY(y);
  const int cx = x0 + h, cy = y0 + h;
  const bool firstCol = x == g.Left, firstRow = y == g.Top;
  // Each link inside the window is drawn once, by its right-hand (or lower)
  // end; links leaving the window stop at the cell's edge.
  if (map_.HasRoad(x - 1, y - 1)) {
    // With d = h, the link reaches half a cell past this cell's corner toward the neighbour; with
    // d = 0, on the first column or row, it stops at the corner.
    const int d = (firstCol || firstRow) ? 0 : h;
    ThickSegment(img, cx, cy, x0 - d, y0 - d, color);
  }
  if (map_.HasRoad(x - 1, y)) {
    const int d = firstCol ? 0 : h;
    ThickSegment(img, cx, cy, x0 - d, cy, color);
  }
  if (map_.HasRoad(x, y - 1)) {
    const int d = firstRow ? 0 : h;
    ThickSegment(img, cx, cy, cx, y0 - d, color);
  }
  if (map_.HasRoad(x - 1, y + 1)) {
    const int d = firstCol ? 0 : h;
    ThickSegment(img, cx, cy, x0 - d, y0 + s + d, color);
  }
  // Otherwise the cell above and to the right draws this link as its down-left link; on the first
  // row that cell is not drawn, so this cell draws the link to its own corner.
  if (firstRow && map_.HasRoad(x + 1, y - 1)) ThickSegment(img, cx, cy, x0 + s, y0, color);
}

void TMapRenderer::DrawIconsOfCell(QImage& img, const TGeometry& g, int x, int y) const {
  const int s = g.Scale, h = s / 2, x0 = g.CellX(x), y0 = g.CellY(y);
  const unsigned radiation = map_.GetRadiation(x, y);
  if (radiation > 0) {
    // Radiation 1 to 4 uses sprite 0, 5 to 8 uses sprite 1, and 17 or more uses sprite 4.
    const unsigned band = std::min((radiation - 1) / 4, 4u);
    Blit(img, sprites_.imgRadiation[band], x0 + s - 14, y0 + s - 9);
  }
  if (map_.HasBuildings(x, y)) Blit(img, sprites_.imgBuilding, x0 + 1, y0 + s - 13);
  if (static_cast<int64_t>(map_.GetDanger(x, y)) >= settings_.Danger)
    Blit(img, sprites_.imgDanger, x0 + 1, y0 + 1);
  if (map_.HasMine(x, y)) Blit(img, sprites_.imgMine, x0 + s - 11, y0 + 1);
  // Route takes wrapped coordinates, unlike the other map queries here.
  if (map_.Route(WrapCoord(x), WrapCoord(y)) != 0)
    Blit(img, sprites_.imgPortal, x0 + h - 4, y0 + h - 4);
  if (map_.GetMark(x, y) == 1) Blit(img, sprites_.imgAsterisk, x0 + s - 11, y0 + 1);
}

void TMapRenderer::DrawLabels(QImage& img, const TGeometry& g, const TWindowColors& colors) const {
  QPainter p(&img);
  p.setFont(LabelFont());
  p.setPen(QColor::fromRgb(colors.Text));
  const QFontMetrics fm = p.fontMetrics();
  const QColor background = QColor::fromRgb(colors.Background);
  // Opaque text: the text's box in the background colour, then the glyphs.
  const auto label = [&](int n, int x, int y) {
    const QString text = QString::number(n);
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), background);
    p.drawText(x, y + fm.ascent(), text);
  };
  const int lastVisibleX = img.width(), lastVisibleY = img.height();
  for (int x = g.Left; x <= g.Right; ++x) {
    if (x % 2 != 0) continue;
    const int n = WrapCoord(x);
    const int at = LabelShift(n) + g.CellX(x);
    // A label that starts at or past the image's right edge is skipped; one that starts inside may
    // be cut.
    if (at < lastVisibleX) label(n, at, 3);
  }
  for (int y = g.Top; y <= g.Bottom; ++y) {
    const int n = WrapCoord(y);
    const int at = g.CellY(y) + 2;
    if (at < lastVisibleY) label(n, LabelShift(n) + 9, at);
  }
}

void TMapRenderer::DrawHighlight(QImage& img, const TGeometry& g, const TViewState& view,
                                 const TWindowColors& colors) const {
  const int s = g.Scale;
  const int x0 = g.CellX(g.PlaceColumn(view.CurrentX)), y0 = g.CellY(g.PlaceRow(view.CurrentY));
  // At scale 20 the squares start at x0 and x0 + 14 and so span x0..x0+4 and x0+14..x0+18; below
  // scale 11 they overlap.
  const int left = x0, right = x0 + s - 6, top = y0, bottom = y0 + s - 6;
  // Top-left, bottom-left, bottom-right, top-right: where they overlap at small
  // scales the later square wins.
  const QPoint corners[] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  for (const QPoint& c : corners) {
    FillRect(img, QRect(c, QSize(5, 5)), colors.Background);
    FillRect(img, QRect(c + QPoint(1, 1), QSize(3, 3)), kHighlightBlue);
  }
}

void TMapRenderer::AnimationTick(TViewState& view, const QImage& imgPart, QImage& window) const {
  const TGeometry g(window.width(), window.height(), settings_.Scale, view);
  // Without a map area or a 32-bit offscreen image nothing is drawn, but the tick still advances.
  const bool draw = g.HasMapArea() && imgPart.depth() == 32;
  if (draw) {
    EnsureDirect(window);
    // Cells are redrawn on even ticks only, while the marker moves on every tick.
    if (view.AnimTick % 2 == 0) {
      const int32_t tick = view.AnimTick;
      g.ForEachDrawnCell([&](int x, int y) { AnimateCell(window, imgPart, g, tick, x, y); });
    }
  }
  view.AnimTick = NextAnimTick(view.AnimTick);
  if (draw) DrawMarker(window, imgPart, g, view);
}

void TMapRenderer::AnimateCell(QImage& window, const QImage& imgPart, const TGeometry& g,
                               int32_t tick, int x, int y) const {
  const bool buildings = map_.HasBuildings(x, y), portal = map_.HasPortal(x, y);
  if ((!buildings && !portal) || map_.IsUnexplored(x, y)) return;
  const int s = g.Scale, h = s / 2;
  // The restore area starts one pixel inside the cell, clear of the grid.
  const int ix = g.CellX(x) + 1, iy = g.CellY(y) + 1, wx = g.WindowCellX(x) + 1;
  // Copying the cell back from imgPart first erases the previous frame; rows match in both images,
  // and only x is shifted into the window.
  CopyRect(imgPart, {ix, iy}, {s, s}, window, {wx, iy});
  if (buildings) {
    const int f = BuildingFrame(tick, x, y);
    // A frame index outside the list draws nothing and leaves the restored cell.
    if (f >= 0 && f < static_cast<int>(sprites_.ImageList2.size()))
      Blit(window, sprites_.ImageList2[f], wx, iy + s - 14);
  }
  if (portal) {
    const int f = PortalFrame(tick, x, y);
    if (f >= 0 && f < static_cast<int>(sprites_.ImageList1.size()))
      Blit(window, sprites_.ImageList1[f], wx + h - 12, iy + h - 12);
  }
}

void TMapRenderer::DrawMarker(QImage& window, const QImage& imgPart, const TGeometry& g,
                              const TViewState& view) const {
  const int col = TGeometry::Place(view.MarkerX, g.Left, g.Right);
  if (col < g.Left || col > g.Right) return;
  const int row = g.PlaceRow(view.MarkerY);
  const int s = g.Scale, h = s / 2;
  // The marker's cell and the one above it, where the previous pin stood.
  const int ix = g.CellX(col) + 1, iy = g.CellY(row) + 1 - s;
  CopyRect(imgPart, {ix, iy}, {s + 1, 2 * s}, window, {ix + kPanelWidth, iy});
  Blit(window, sprites_.imgMarker, g.WindowCellX(col) + 1 + h - 8,
       g.CellY(row) + 1 + h + MarkerBob(view.AnimTick) - 20);
}

}  // namespace vr
