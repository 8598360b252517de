#include "render/TMapRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "core/map/Coords.h"
#include "core/map/TMap.h"
#include "render/PixelOps.h"
#include "core/map/TCell.h"
#include "render/TMapSprites.h"
#include "render/TTerrainTiles.h"

namespace vr {

namespace {

constexpr QRgb kHighlightBlue = qRgb(0, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);
// Labels are measured at 96 dpi on every platform, so the 8-point font has
// the same pixel size everywhere.
constexpr int kDotsPerMeter96Dpi = 3780;
// From this scale on every icon lies inside its cell's unlined area.
constexpr int kIconsInsideCellScale = 14;

// A source position inside a tile that repeats every `period` pixels after
// its first `period` (the template's quarters are identical).
int WrapTileOffset(int v, int size, int period) {
  if (v < size) return v;
  if (size > period) return period + (v - period) % (size - period);
  return v % size;
}

// The s x s block of a tile at the cell's screen-fixed texture offset.
void CopyTileBlock(const TConstPixels& tile, int cellX, int cellY, int s, const TPixels& dst) {
  const int tw = tile.width, th = tile.height;
  if (tw <= 0 || th <= 0) return;
  const int ox = WrapTileOffset(cellX % 100, tw, 100);
  const int oy = WrapTileOffset(cellY % 75, th, 75);
  if (ox + s <= tw && oy + s <= th) {
    CopyRect(tile, ox, oy, s, s, dst, cellX, cellY);
    return;
  }
  // Only scales beyond the tile (never offered by the settings) come here.
  for (int r = 0; r < s; ++r) {
    const int sy = WrapTileOffset(oy + r, th, 75);
    for (int c = 0; c < s;) {
      const int sx = WrapTileOffset(ox + c, tw, 100);
      const int run = std::min(s - c, tw - sx);
      CopyRect(tile, sx, sy, run, 1, dst, cellX + c, cellY + r);
      c += run;
    }
  }
}

// The union of many rectangles, joined pairwise: one rectangle at a time
// would cost the square of their number.
QRegion UnionOf(std::span<const QRect> rects) {
  if (rects.empty()) return {};
  if (rects.size() == 1) return QRegion(rects.front());
  const size_t half = rects.size() / 2;
  return UnionOf(rects.first(half)) | UnionOf(rects.subspan(half));
}

QFont LabelFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

}  // namespace

// Everything a drawing reads, taken once per drawing: the pictures' pixels,
// and the folded world coordinates of every drawn column and row and their
// neighbours, so that no cell folds its coordinates again.
struct TMapRenderer::TSources {
  TSources(const TTerrainTiles& tiles, const TMapSprites& sprites, const TMap& map,
           const TGeometry& g)
      : imgSafety(tiles.imgSafety),
        imgRiver(tiles.imgRiver),
        imgDesert(tiles.imgDesert),
        imgRock(tiles.imgRock),
        imgUnknow(tiles.imgUnknow),
        imgEmpty(sprites.imgEmpty),
        imgBuilding(sprites.imgBuilding),
        imgDanger(sprites.imgDanger),
        imgMine(sprites.imgMine),
        imgPortal(sprites.imgPortal),
        imgAsterisk(sprites.imgAsterisk),
        imgMarker(sprites.imgMarker),
        map_(map),
        firstCol_(g.Left - 1),
        firstRow_(g.Top - 1) {
    for (size_t i = 0; i < imgRadiation.size(); ++i)
      imgRadiation[i] = TConstPixels(sprites.imgRadiation[i]);
    for (const QImage& f : sprites.ImageList1) ImageList1.emplace_back(f);
    for (const QImage& f : sprites.ImageList2) ImageList2.emplace_back(f);
    for (int x = g.Left - 1; x <= g.Right + 2; ++x) {
      colIndex_.push_back(WrapIndex(x));
      colCoord_.push_back(WrapCoord(x));
    }
    for (int y = g.Top - 1; y <= g.Bottom + 2; ++y) {
      rowIndex_.push_back(WrapIndex(y));
      rowCoord_.push_back(WrapCoord(y));
    }
  }

  const TConstPixels& Tile(bool dome, unsigned terrain) const {
    if (dome) return imgSafety;
    switch (terrain) {
      case 1:
        return imgRock;
      case 2:
        return imgRiver;
      case 3:
        return imgDesert;
      default:
        return imgUnknow;
    }
  }

  // Drawn cells and their neighbours come from the tables.
  TCell Cell(int x, int y) const {
    const size_t i = static_cast<size_t>(x - firstCol_), j = static_cast<size_t>(y - firstRow_);
    if (i < colIndex_.size() && j < rowIndex_.size())
      return map_.CellAtIndex(colIndex_[i], rowIndex_[j]);
    return map_.Cell(x, y);
  }
  // The route plane is indexed by WrapCoord, not by the attributes' fold.
  bool OnRoute(int x, int y) const {
    const size_t i = static_cast<size_t>(x - firstCol_), j = static_cast<size_t>(y - firstRow_);
    if (i < colCoord_.size() && j < rowCoord_.size())
      return map_.Route(colCoord_[i], rowCoord_[j]) != 0;
    return map_.Route(WrapCoord(x), WrapCoord(y)) != 0;
  }

  TConstPixels imgSafety, imgRiver, imgDesert, imgRock, imgUnknow, imgEmpty;
  std::array<TConstPixels, 5> imgRadiation;
  TConstPixels imgBuilding, imgDanger, imgMine, imgPortal, imgAsterisk, imgMarker;
  std::vector<TConstPixels> ImageList1, ImageList2;

 private:
  const TMap& map_;
  int firstCol_, firstRow_;
  std::vector<int> colIndex_, colCoord_, rowIndex_, rowCoord_;
};

TMapRenderer::TMapRenderer(const TMap& map, const TSettings& settings, const TTerrainTiles& tiles,
                           const TMapSprites& sprites)
    : map_(map), settings_(settings), tiles_(tiles), sprites_(sprites) {}

void TMapRenderer::DrawMap(const TViewState& view, const TWindowColors& colors, QImage& imgPart,
                           QImage& window) const {
  const TGeometry g(window.width(), window.height(), settings_.Scale, view);
  if (!g.HasMapArea()) return;
  EnsureDirect(window);
  if (imgPart.size() != QSize(g.W, g.H) || imgPart.format() != QImage::Format_RGB32)
    imgPart = QImage(g.W, g.H, QImage::Format_RGB32);
  imgPart.setDotsPerMeterX(kDotsPerMeter96Dpi);
  imgPart.setDotsPerMeterY(kDotsPerMeter96Dpi);
  const TSources src(tiles_, sprites_, map_, g);
  const bool banded = g.Scale >= kIconsInsideCellScale;
  const QRgb background = colors.Background;
  // Everything that reaches into the view `img`, clipped to it, in the order
  // terrain, grid, roads, icons. Rows firstRow .. lastRow have their terrain
  // and icons in it; roads also come from the rows above and below them.
  const auto compose = [&](const TPixels& img, int firstRow, int lastRow) {
    FillRect(img, 0, img.top, kLabelMarginLeft, img.height, background);
    if (img.top < kLabelMarginTop)
      FillRect(img, 0, img.top, g.W, kLabelMarginTop - img.top, background);
    for (int y = firstRow; y <= lastRow; ++y)
      g.ForEachDrawnCellOfRow(
          y, [&](int x, int row) { DrawTerrainCell(img, src, g, x, row, background); });
    if (settings_.ShowGrid) DrawGrid(img, g);
    if (settings_.ShowRoad)
      for (int y = std::max(firstRow - 1, g.Top); y <= std::min(lastRow + 1, g.Bottom + 1); ++y)
        g.ForEachDrawnCellOfRow(y, [&](int x, int row) { DrawRoadsOfCell(img, src, g, x, row); });
    // Column by column, as icons overlap at scales below 14.
    for (int x = g.Left; x <= g.Right + 1; ++x)
      for (int y = firstRow; y <= lastRow; ++y) DrawIconsOfCell(img, src, g, x, y);
  };
  const TPixels part(imgPart), win(window);
  if (banded) {
    // Band by band in a buffer that stays in the cache, each band then copied
    // to imgPart and to the window. Roads reach half a cell into the rows
    // above and below; terrain, grid lines and, from this scale on, icons
    // stay in their own row. So every pixel sees the same drawings in the
    // same order as with whole passes.
    QImage buffer(g.W, std::max(g.Scale, kLabelMarginTop), QImage::Format_RGB32);
    const auto band = [&](int top, int rows, int firstRow, int lastRow) {
      TPixels img(buffer);
      img.top = top;
      img.height = std::min(rows, g.H - top);
      if (img.height <= 0) return;
      compose(img, firstRow, lastRow);
      TConstPixels done(buffer);
      done.top = img.top;
      done.height = img.height;
      CopyRect(done, 0, img.top, g.W, img.height, part, 0, img.top, TCopy::Streaming);
      CopyRect(done, 0, img.top, g.W, img.height, win, kPanelWidth, img.top, TCopy::Streaming);
    };
    band(0, kLabelMarginTop, g.Top, g.Top - 1);  // the top margin: only roads reach it
    for (int y = g.Top; y <= g.Bottom + 1 && g.CellY(y) < g.H; ++y) band(g.CellY(y), g.Scale, y, y);
  } else {
    // Icons reach into neighbouring cells: whole passes over the image.
    compose(part, g.Top, g.Bottom + 1);
  }

  const auto [columnLabels, rowLabels] = DrawLabels(imgPart, g, colors);
  const QRect highlight = DrawHighlight(TPixels(imgPart), g, view, colors);

  const TConstPixels composed(imgPart);
  const auto show = [&](QRect r) {
    CopyRect(composed, r.x(), r.y(), r.width(), r.height(), win, r.x() + kPanelWidth, r.y());
  };
  if (banded) {
    show(QRect(0, 0, g.W, kLabelMarginTop).united(columnLabels));
    show(QRect(0, 0, kLabelMarginLeft, g.H).united(rowLabels));
    show(highlight);
  } else {
    show(QRect(0, 0, g.W, g.H));
  }
  // The white edge along the top of the map and down its left side.
  // The top line runs on 20 pixels past the window's right edge (clipped).
  const int edgeEnd = kPanelWidth + g.W + 20;
  FillRect(win, kMapEdgeX, 0, edgeEnd - kMapEdgeX + 1, 1, kWhite);
  FillRect(win, kMapEdgeX, 0, 1, win.height, kWhite);
}

void TMapRenderer::DrawTerrainCell(const TPixels& img, const TSources& src, const TGeometry& g,
                                   int x, int y, QRgb background) const {
  const int s = g.Scale, x0 = g.CellX(x), y0 = g.CellY(y);
  const TCell cell = src.Cell(x, y);
  if (cell.IsUnexplored()) {
    // One pixel short on the right and bottom: the question marks never join.
    const int o = 40 - s / 2;
    CopyRect(src.imgEmpty, o, o, s - 1, s - 1, img, x0, y0);
    FillRect(img, x0 + s - 1, y0, 1, s, background);
    FillRect(img, x0, y0 + s - 1, s - 1, 1, background);
    return;
  }
  CopyTileBlock(src.Tile(cell.HasDome(), cell.Terrain()), x0, y0, s, img);
}

void TMapRenderer::DrawGrid(const TPixels& img, const TGeometry& g) const {
  const QRgb color = ToQRgb(settings_.ColorGrid) | 0xFF000000u;
  const int s = g.Scale;
  // Horizontal lines on the last pixel row of the row above, across all
  // columns but the last drawn one.
  for (int y = g.Top; y <= g.Bottom + 1; ++y)
    if (g.CellY(y) - 1 >= img.top && g.CellY(y) - 1 < img.Bottom())
      FillRect(img, kLabelMarginLeft, g.CellY(y) - 1, (g.Right - g.Left + 1) * s, 1, color);
  // Vertical lines on the last pixel column of each column's left neighbour,
  // from the first row down to the bottom of row Bottom; row by row, so that
  // every image row is visited once.
  const int gridBottom = kLabelMarginTop + (g.Bottom - g.Top + 1) * s;
  const int top = std::max(kLabelMarginTop, img.top);
  const int bottom = std::min(gridBottom, img.Bottom());
  const int firstX = g.CellX(g.Left) - 1;
  const int lastX = std::min(g.CellX(g.Right + 1) - 1, img.width - 1);
  for (int y = top; y < bottom; ++y) {
    QRgb* line = img.Row(y);
    for (int x = firstX; x <= lastX; x += s) line[x] = color;
  }
}

void TMapRenderer::DrawRoadsOfCell(const TPixels& img, const TSources& src, const TGeometry& g,
                                   int x, int y) const {
  if (!src.Cell(x, y).HasRoad()) return;
  const auto road = [&](int nx, int ny) { return src.Cell(nx, ny).HasRoad(); };
  const QRgb color = ToQRgb(settings_.ColorRoad);
  const int s = g.Scale, h = s / 2, x0 = g.CellX(x), y0 = g.CellY(y);
  const int cx = x0 + h, cy = y0 + h;
  const bool firstCol = x == g.Left, firstRow = y == g.Top;
  // Each link inside the window is drawn once, by its right-hand (or lower)
  // end; links leaving the window stop at the cell's edge.
  if (road(x - 1, y - 1)) {
    const int d = (firstCol || firstRow) ? 0 : h;
    ThickSegment(img, cx, cy, x0 - d, y0 - d, color);
  }
  if (road(x - 1, y)) {
    const int d = firstCol ? 0 : h;
    ThickSegment(img, cx, cy, x0 - d, cy, color);
  }
  if (road(x, y - 1)) {
    const int d = firstRow ? 0 : h;
    ThickSegment(img, cx, cy, cx, y0 - d, color);
  }
  if (road(x - 1, y + 1)) {
    const int d = firstCol ? 0 : h;
    ThickSegment(img, cx, cy, x0 - d, y0 + s + d, color);
  }
  if (firstRow && road(x + 1, y - 1)) ThickSegment(img, cx, cy, x0 + s, y0, color);
}

void TMapRenderer::DrawIconsOfCell(const TPixels& img, const TSources& src, const TGeometry& g,
                                   int x, int y) const {
  const int s = g.Scale, h = s / 2, x0 = g.CellX(x), y0 = g.CellY(y);
  const TCell cell = src.Cell(x, y);
  const unsigned radiation = cell.Radiation();
  if (radiation > 0) {
    const unsigned band = std::min((radiation - 1) / 4, 4u);
    Blit(img, src.imgRadiation[band], x0 + s - 14, y0 + s - 9);
  }
  if (cell.HasBuildings()) Blit(img, src.imgBuilding, x0 + 1, y0 + s - 13);
  if (static_cast<int64_t>(cell.Danger()) >= settings_.Danger)
    Blit(img, src.imgDanger, x0 + 1, y0 + 1);
  if (cell.HasMine()) Blit(img, src.imgMine, x0 + s - 11, y0 + 1);
  if (src.OnRoute(x, y)) Blit(img, src.imgPortal, x0 + h - 4, y0 + h - 4);
  if (cell.Mark() == 1) Blit(img, src.imgAsterisk, x0 + s - 11, y0 + 1);
}

std::pair<QRect, QRect> TMapRenderer::DrawLabels(QImage& img, const TGeometry& g,
                                                 const TWindowColors& colors) const {
  QPainter p(&img);
  p.setFont(LabelFont());
  p.setPen(QColor::fromRgb(colors.Text));
  const QFontMetrics fm = p.fontMetrics();
  const QColor background = QColor::fromRgb(colors.Background);
  // Opaque text: the text's box in the background colour, then the glyphs.
  const auto label = [&](int n, int x, int y) {
    const QString text = QString::number(n);
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    p.fillRect(box, background);
    p.drawText(x, y + fm.ascent(), text);
    return box;
  };
  QRect columns, rows;
  for (int x = g.Left; x <= g.Right; ++x) {
    if (x % 2 != 0) continue;
    const int n = WrapCoord(x);
    const int at = LabelShift(n) + g.CellX(x);
    if (at < img.width()) columns |= label(n, at, 3);
  }
  for (int y = g.Top; y <= g.Bottom; ++y) {
    const int n = WrapCoord(y);
    const int at = g.CellY(y) + 2;
    if (at < img.height()) rows |= label(n, LabelShift(n) + 9, at);
  }
  return {columns, rows};
}

QRect TMapRenderer::DrawHighlight(const TPixels& img, const TGeometry& g, const TViewState& view,
                                  const TWindowColors& colors) const {
  const int s = g.Scale;
  const int x0 = g.CellX(g.PlaceColumn(view.CurrentX)), y0 = g.CellY(g.PlaceRow(view.CurrentY));
  const int left = x0, right = x0 + s - 6, top = y0, bottom = y0 + s - 6;
  // Top-left, bottom-left, bottom-right, top-right: where they overlap at small
  // scales the later square wins.
  const QPoint corners[] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  QRect drawn;
  for (const QPoint& c : corners) {
    FillRect(img, c.x(), c.y(), 5, 5, colors.Background);
    FillRect(img, c.x() + 1, c.y() + 1, 3, 3, kHighlightBlue);
    drawn |= QRect(c, QSize(5, 5));
  }
  return drawn;
}

QRegion TMapRenderer::AnimationTick(const TViewState& view, const QImage& imgPart,
                                    QImage& window) const {
  const TGeometry g(window.width(), window.height(), settings_.Scale, view);
  if (!g.HasMapArea() || imgPart.depth() != 32) return {};
  EnsureDirect(window);
  const TSources src(tiles_, sprites_, map_, g);
  const TConstPixels part(imgPart);
  const TPixels win(window);
  std::vector<QRect> drawn;
  if (view.AnimTick % 2 == 0)
    g.ForEachDrawnCell([&](int x, int y) {
      const QRect r = AnimateCell(win, part, src, g, view.AnimTick, x, y);
      if (!r.isEmpty()) drawn.push_back(r);
    });
  const QRect marker =
      DrawMarker(win, part, src, g, view.MarkerX, view.MarkerY, NextAnimTick(view.AnimTick));
  if (!marker.isEmpty()) drawn.push_back(marker);
  return UnionOf(drawn).intersected(window.rect());
}

QRect TMapRenderer::AnimateCell(const TPixels& window, const TConstPixels& part,
                                const TSources& src, const TGeometry& g, int32_t tick, int x,
                                int y) const {
  const TCell cell = src.Cell(x, y);
  const bool buildings = cell.HasBuildings(), portal = cell.HasPortal();
  if ((!buildings && !portal) || cell.IsUnexplored()) return {};
  const int s = g.Scale, h = s / 2;
  // The restore area starts one pixel inside the cell, clear of the grid.
  const int ix = g.CellX(x) + 1, iy = g.CellY(y) + 1, wx = g.WindowCellX(x) + 1;
  CopyRect(part, ix, iy, s, s, window, wx, iy);
  QRect drawn(wx, iy, s, s);
  const auto blit = [&](const TConstPixels& frame, int fx, int fy) {
    Blit(window, frame, fx, fy);
    drawn |= QRect(fx, fy, frame.width, frame.height);
  };
  if (buildings) {
    const int f = BuildingFrame(tick, x, y);
    if (f >= 0 && f < static_cast<int>(src.ImageList2.size()))
      blit(src.ImageList2[f], wx, iy + s - 14);
  }
  if (portal) {
    const int f = PortalFrame(tick, x, y);
    if (f >= 0 && f < static_cast<int>(src.ImageList1.size()))
      blit(src.ImageList1[f], wx + h - 12, iy + h - 12);
  }
  return drawn;
}

QRect TMapRenderer::DrawMarker(const TPixels& window, const TConstPixels& part,
                               const TSources& src, const TGeometry& g, int32_t markerX,
                               int32_t markerY, int32_t tick) const {
  const int col = TGeometry::Place(markerX, g.Left, g.Right);
  if (col < g.Left || col > g.Right) return {};
  const int row = g.PlaceRow(markerY);
  const int s = g.Scale, h = s / 2;
  // The marker's cell and the one above it, where the previous pin stood.
  const int ix = g.CellX(col) + 1, iy = g.CellY(row) + 1 - s;
  CopyRect(part, ix, iy, s + 1, 2 * s, window, ix + kPanelWidth, iy);
  const int px = g.WindowCellX(col) + 1 + h - 8, py = g.CellY(row) + 1 + h + MarkerBob(tick) - 20;
  Blit(window, src.imgMarker, px, py);
  return QRect(ix + kPanelWidth, iy, s + 1, 2 * s) |
         QRect(px, py, src.imgMarker.width, src.imgMarker.height);
}

}  // namespace vr
