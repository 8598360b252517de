#include "render/TMapRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/map/Coords.h"
#include "core/map/TCell.h"
#include "core/map/TMap.h"
#include "core/view/Animation.h"
#include "core/view/CoordinateLabels.h"
#include "render/PixelOps.h"
#include "render/TMapSprites.h"
#include "render/TTerrainTiles.h"
#include "render/pictures/TPictures.h"

namespace vr {

namespace {

constexpr QRgb kHighlightBlue = qRgb(0, 0, 255);
// Labels are measured at 96 dpi on every platform, so the 8-point font has
// the same pixel size everywhere.
constexpr int kDotsPerMeter96Dpi = 3780;
// From this scale on every icon lies inside its cell; below it an icon
// reaches up to the difference beyond its cell.
constexpr int kIconsInsideCellScale = 14;

int IconReach(int scale) { return std::max(0, kIconsInsideCellScale - scale); }
// A road link runs from its cell's centre to a neighbour's centre, or at
// the window's edges to the cell's edge or corner; the pen adds a pixel.
int RoadReach(int scale) { return scale / 2 + 2; }
// Where the labels stand in their margins.
constexpr int kColumnLabelTop = 3, kRowLabelLeft = 9, kRowLabelDown = 2;

int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// A source position inside a tile that repeats every `period` pixels after
// its first `period` (the template's quarters are identical).
int WrapTileOffset(int v, int size, int period) {
  if (v < size) return v;
  if (size > period) return period + (v - period) % (size - period);
  return v % size;
}

// The s x s block of a tile at the cell's screen-fixed texture offset.
void CopyTileBlock(const TConstPixels& tile, int cellX, int cellY, int s, const TPixels& dst) {
  const int tw = tile.Width, th = tile.Height;
  if (tw <= 0 || th <= 0) return;
  const int ox = WrapTileOffset(cellX % kTileQuarterWidth, tw, kTileQuarterWidth);
  const int oy = WrapTileOffset(cellY % kTileQuarterHeight, th, kTileQuarterHeight);
  if (ox + s <= tw && oy + s <= th) {
    CopyRect(tile, ox, oy, s, s, dst, cellX, cellY);
    return;
  }
  // Only scales beyond the tile (never offered by the settings) come here.
  for (int r = 0; r < s; ++r) {
    const int sy = WrapTileOffset(oy + r, th, kTileQuarterHeight);
    for (int c = 0; c < s;) {
      const int sx = WrapTileOffset(ox + c, tw, kTileQuarterWidth);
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

// Drawn columns FirstCol .. LastCol and rows FirstRow .. LastRow; none when
// a first is past its last.
struct TCellRange {
  int FirstCol = 0, LastCol = -1, FirstRow = 0, LastRow = -1;
};

// The drawn cells that, grown by `reach` pixels on every side, meet `r`.
TCellRange CellsMeeting(const TGeometry& g, QRect r, int reach) {
  const int s = g.Scale;
  // Cell k of a run that starts at `margin` covers margin + k*s .. margin + (k+1)*s - 1.
  const auto span = [&](int lo, int hi, int margin, int first, int last) {
    const int a = first + FloorDiv(lo - margin - reach, s);
    const int b = first + FloorDiv(hi - margin + reach, s);
    return std::pair{std::max(a, first), std::min(b, last)};
  };
  const auto [firstCol, lastCol] =
      span(r.left(), r.right(), kLabelMarginLeft, g.Left, g.Right + 1);
  const auto [firstRow, lastRow] = span(r.top(), r.bottom(), kLabelMarginTop, g.Top, g.Bottom + 1);
  return {firstCol, lastCol, firstRow, lastRow};
}

// The columns (rows) in first .. last that show `location`: one every turn
// of the world.
std::vector<int> Showing(int location, int first, int last) {
  std::vector<int> shown;
  int64_t c = first + ((int64_t{location} - first) % kWorld + kWorld) % kWorld;
  for (; c <= last; c += kWorld) shown.push_back(static_cast<int>(c));
  return shown;
}

// The pixels of the road links that a cell draws, relative to its top-left
// corner: towards its neighbours' centres, or, in the window's first column
// or row, only as far as its own edge. Measured once per drawing, as every
// cell draws the same few shapes.
struct TRoadLinks {
  TRoadLinks(int s, bool firstCol, bool firstRow) {
    const int h = s / 2;
    const int toLeft = firstCol ? 0 : h, toTop = firstRow ? 0 : h;
    const int toCorner = (firstCol || firstRow) ? 0 : h;
    const auto fromCentre = [h](int x, int y) { return ThickSegmentSpans(h, h, x, y); };
    UpLeft = fromCentre(-toCorner, -toCorner);
    Left = fromCentre(-toLeft, h);
    Up = fromCentre(h, -toTop);
    DownLeft = fromCentre(-toLeft, s + toLeft);
    if (firstRow) UpRight = fromCentre(s, 0);
  }
  std::vector<TSpan> UpLeft, Left, Up, DownLeft, UpRight;
};

}  // namespace

// Everything a drawing reads, taken once per drawing: the tiles' pixels,
// and the folded world coordinates of every drawn column and row and their
// neighbours, so that no cell folds its coordinates again.
struct TMapRenderer::TSources {
  TSources(const TTerrainTiles& tiles, const TMapSprites& sprites, const TMap& map,
           const TGeometry& g)
      : imgSafety(tiles.imgSafety),
        imgEmpty(sprites.imgEmpty),
        map_(map),
        firstCol_(g.Left - 1),
        firstRow_(g.Top - 1),
        roadLinks_{TRoadLinks(g.Scale, false, false), TRoadLinks(g.Scale, false, true),
                   TRoadLinks(g.Scale, true, false), TRoadLinks(g.Scale, true, true)} {
    for (size_t t = 0; t < terrain_.size(); ++t) terrain_[t] = TConstPixels(tiles.Terrain[t]);
    for (int x = g.Left - 1; x <= g.Right + 2; ++x) {
      colIndex_.push_back(WrapIndex(x));
      colCoord_.push_back(WrapCoord(x));
    }
    for (int y = g.Top - 1; y <= g.Bottom + 2; ++y) {
      rowIndex_.push_back(WrapIndex(y));
      rowCoord_.push_back(WrapCoord(y));
    }
  }

  // The tile of an explored location: the dome's, whatever its terrain.
  const TConstPixels& Tile(bool dome, unsigned terrain) const {
    return dome ? imgSafety : terrain_[terrain % terrain_.size()];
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

  const TRoadLinks& RoadLinks(bool firstCol, bool firstRow) const {
    return roadLinks_[2 * firstCol + firstRow];
  }

  TConstPixels imgSafety, imgEmpty;

 private:
  std::array<TConstPixels, 4> terrain_;
  const TMap& map_;
  int firstCol_, firstRow_;
  std::vector<int> colIndex_, colCoord_, rowIndex_, rowCoord_;
  std::array<TRoadLinks, 4> roadLinks_;
};

TMapRenderer::TMapRenderer(const TMap& map, const TSettings& settings, const TTerrainTiles& tiles,
                           const TMapSprites& sprites)
    : map_(map), settings_(settings), tiles_(tiles), sprites_(sprites) {}

void TMapRenderer::DrawMap(const TGeometry& g, const TViewState& view,
                           const TWindowColors& colors, QRect area,
                           std::initializer_list<TTarget> targets) const {
  area &= QRect(0, 0, g.W, g.H);
  if (!g.HasMapArea() || area.isEmpty() || targets.size() == 0) return;
  for (const TTarget& t : targets) {
    EnsureDirect(t.Image);
    t.Image.setDotsPerMeterX(kDotsPerMeter96Dpi);
    t.Image.setDotsPerMeterY(kDotsPerMeter96Dpi);
  }
  const TSources src(tiles_, sprites_, map_, g);

  // Band by band in a buffer that stays in the cache, each band then streamed
  // to the targets: the band of the column labels, then one band per row of
  // cells. Compose draws into a band whatever reaches it from the cells
  // around, so every pixel sees the same drawings in the same order as with
  // whole passes over the picture.
  QImage buffer(area.width(), std::max(g.Scale, kLabelMarginTop), QImage::Format_RGB32);
  const auto band = [&](int top, int bottom) {
    TPixels img(buffer);
    img.Left = area.left();
    img.Top = std::max(top, area.top());
    img.Height = std::min(bottom, area.bottom() + 1) - img.Top;
    if (img.Height <= 0) return;
    Compose(img, src, g, colors.Background);
    for (const TTarget& t : targets)
      CopyRect(img, img.Left, img.Top, img.Width, img.Height,
               TPixels::Placed(t.Image, t.Origin).Clipped(area), img.Left, img.Top,
               TCopy::Streaming);
  };
  band(0, kLabelMarginTop);
  const TCellRange rows = CellsMeeting(g, area, 0);
  for (int y = rows.FirstRow; y <= rows.LastRow; ++y) band(g.RowTop(y), g.RowTop(y) + g.Scale);

  // The labels and the highlight are painted on the first target only, and
  // their pixels copied to the others.
  const TTarget& first = *targets.begin();
  QRegion painted = DrawLabels(g, colors, area, first);
  // Taken after the painter, which may have detached a shared image.
  const TPixels drawn = TPixels::Placed(first.Image, first.Origin).Clipped(area);
  painted |= DrawHighlight(drawn, g, view, colors);
  for (const TTarget& t : targets) {
    if (&t == &first) continue;
    const TPixels copy = TPixels::Placed(t.Image, t.Origin).Clipped(area);
    for (const QRect& r : painted & area)
      CopyRect(drawn, r.x(), r.y(), r.width(), r.height(), copy, r.x(), r.y());
  }
}

QRegion TMapRenderer::LocationArea(const TGeometry& g, TLocation where) {
  if (!g.HasMapArea()) return {};
  const int s = g.Scale;
  // The neighbours' cells, where road links to the location's centre start
  // (one pixel more for the pen), or the icons' reach at the smallest scales.
  const int reach = std::max(s + 1, IconReach(s));
  const QRect picture(0, 0, g.W, g.H);
  std::vector<QRect> cells;
  // Locations just outside the drawn cells still send road links into them.
  for (int x : Showing(where.X, g.Left - 1, g.Right + 2))
    for (int y : Showing(where.Y, g.Top - 1, g.Bottom + 2)) {
      const QRect r =
          QRect(g.ColumnLeft(x) - reach, g.RowTop(y) - reach, s + 2 * reach, s + 2 * reach);
      if (r.intersects(picture)) cells.push_back(r & picture);
    }
  return UnionOf(cells);
}

void TMapRenderer::Compose(const TPixels& img, const TSources& src, const TGeometry& g,
                           QRgb background) const {
  FillRect(img, 0, 0, kLabelMarginLeft, g.H, background);
  FillRect(img, 0, 0, g.W, kLabelMarginTop, background);
  const QRect r = img.Rect();
  const TCellRange own = CellsMeeting(g, r, 0);
  for (int y = own.FirstRow; y <= own.LastRow; ++y)
    for (int x = own.FirstCol; x <= own.LastCol; ++x)
      DrawTerrainCell(img, src, g, x, y, background);
  if (settings_.ShowGrid) DrawGrid(img, g);
  if (settings_.ShowRoad) {
    const TCellRange linked = CellsMeeting(g, r, RoadReach(g.Scale));
    for (int y = linked.FirstRow; y <= linked.LastRow; ++y)
      for (int x = linked.FirstCol; x <= linked.LastCol; ++x) DrawRoadsOfCell(img, src, g, x, y);
  }
  // Column by column, as icons overlap at small scales.
  const TCellRange iconic = CellsMeeting(g, r, IconReach(g.Scale));
  for (int x = iconic.FirstCol; x <= iconic.LastCol; ++x)
    for (int y = iconic.FirstRow; y <= iconic.LastRow; ++y) DrawIconsOfCell(img, src, g, x, y);
}

void TMapRenderer::DrawTerrainCell(const TPixels& img, const TSources& src, const TGeometry& g,
                                   int x, int y, QRgb background) const {
  const int s = g.Scale, x0 = g.ColumnLeft(x), y0 = g.RowTop(y);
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
  const QRgb color = ToQRgb(settings_.ColorGrid);
  const int s = g.Scale;
  // Horizontal lines on the last pixel row of the row above, across all
  // columns but the last drawn one.
  for (int y = g.Top; y <= g.Bottom + 1; ++y)
    if (g.RowTop(y) - 1 >= img.Top && g.RowTop(y) - 1 < img.Bottom())
      FillRect(img, kLabelMarginLeft, g.RowTop(y) - 1, (g.Right - g.Left + 1) * s, 1, color);
  // Vertical lines on the last pixel column of each column's left neighbour,
  // from the first row down to the bottom of row Bottom; row by row, so that
  // every image row is visited once.
  const int gridBottom = kLabelMarginTop + (g.Bottom - g.Top + 1) * s;
  const int top = std::max(kLabelMarginTop, img.Top);
  const int bottom = std::min(gridBottom, img.Bottom());
  int firstX = g.ColumnLeft(g.Left) - 1;
  if (firstX < img.Left) firstX += (img.Left - firstX + s - 1) / s * s;
  const int lastX = std::min(g.ColumnLeft(g.Right + 1) - 1, img.Right() - 1);
  if (firstX > lastX) return;
  for (int y = top; y < bottom; ++y) {
    QRgb* line = img.At(firstX, y);
    for (int x = firstX; x <= lastX; x += s) line[x - firstX] = color;
  }
}

void TMapRenderer::DrawRoadsOfCell(const TPixels& img, const TSources& src, const TGeometry& g,
                                   int x, int y) const {
  if (!src.Cell(x, y).HasRoad()) return;
  const QRgb color = ToQRgb(settings_.ColorRoad);
  const int x0 = g.ColumnLeft(x), y0 = g.RowTop(y);
  const TRoadLinks& links = src.RoadLinks(x == g.Left, y == g.Top);
  const auto link = [&](int nx, int ny, const std::vector<TSpan>& spans) {
    // The rows above and below the band send few of their links into it.
    const bool reaches = !spans.empty() && y0 + spans.front().Y < img.Bottom() &&
                         y0 + spans.back().Y >= img.Top;
    if (reaches && src.Cell(nx, ny).HasRoad()) FillSpans(img, spans, x0, y0, color);
  };
  // Each link inside the window is drawn once, by its right-hand (or lower)
  // end.
  link(x - 1, y - 1, links.UpLeft);
  link(x - 1, y, links.Left);
  link(x, y - 1, links.Up);
  link(x - 1, y + 1, links.DownLeft);
  if (y == g.Top) link(x + 1, y - 1, links.UpRight);
}

void TMapRenderer::DrawIconsOfCell(const TPixels& img, const TSources& src, const TGeometry& g,
                                   int x, int y) const {
  const int s = g.Scale, h = s / 2, x0 = g.ColumnLeft(x), y0 = g.RowTop(y);
  const TCell cell = src.Cell(x, y);
  const unsigned radiation = cell.Radiation();
  if (radiation > 0) {
    const unsigned band = std::min((radiation - 1) / 4, 4u);
    Blit(img, sprites_.imgRadiation[band], x0 + s - 14, y0 + s - 9);
  }
  if (cell.HasBuildings()) Blit(img, sprites_.imgBuilding, x0 + 1, y0 + s - 13);
  if (static_cast<int64_t>(cell.Danger()) >= settings_.Danger)
    Blit(img, sprites_.imgDanger, x0 + 1, y0 + 1);
  if (cell.HasMine()) Blit(img, sprites_.imgMine, x0 + s - 11, y0 + 1);
  if (src.OnRoute(x, y)) Blit(img, sprites_.imgPortal, x0 + h - 4, y0 + h - 4);
  if (cell.Mark() == 1) Blit(img, sprites_.imgAsterisk, x0 + s - 11, y0 + 1);
}

QRegion TMapRenderer::DrawLabels(const TGeometry& g, const TWindowColors& colors, QRect area,
                                 const TTarget& target) const {
  const QFont font = LabelFont();
  const QFontMetrics fm(font, &target.Image);
  // A painter only once a label meets the area: most areas have none.
  std::optional<QPainter> p;
  QRect columns, rows;  // round the labels of each kind
  // Opaque text: the text's box in the background colour, then the glyphs.
  const auto label = [&](int n, int x, int y) {
    const QString text = QString::number(n);
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    if (!box.intersects(area)) return QRect();
    if (!p) {
      p.emplace(&target.Image);
      p->translate(target.Origin);
      p->setClipRect(area);
      p->setFont(font);
      p->setPen(QColor::fromRgb(colors.Text));
    }
    p->fillRect(box, QColor::fromRgb(colors.Background));
    p->drawText(x, y + fm.ascent(), text);
    return box;
  };
  if (area.top() < kColumnLabelTop + fm.height())
    for (int x = g.Left; x <= g.Right; ++x) {
      if (x % 2 != 0) continue;
      const int n = WrapCoord(x);
      const int at = LabelShift(n) + g.ColumnLeft(x);
      if (at < g.W && at <= area.right()) columns |= label(n, at, kColumnLabelTop);
    }
  for (int y = g.Top; y <= g.Bottom; ++y) {
    const int at = g.RowTop(y) + kRowLabelDown;
    if (at >= g.H || at > area.bottom() || at + fm.height() <= area.top()) continue;
    const int n = WrapCoord(y);
    rows |= label(n, LabelShift(n) + kRowLabelLeft, at);
  }
  return QRegion(columns) | QRegion(rows);
}

QRect TMapRenderer::DrawHighlight(const TPixels& img, const TGeometry& g, const TViewState& view,
                                  const TWindowColors& colors) const {
  const int s = g.Scale;
  const int x0 = g.ColumnLeft(g.PlaceColumn(view.CurrentX));
  const int y0 = g.RowTop(g.PlaceRow(view.CurrentY));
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

QRegion TMapRenderer::AnimationTick(const TGeometry& g, const TViewState& view,
                                    const QImage& composed, const TTarget& target) const {
  if (!g.HasMapArea() || composed.depth() != 32) return {};
  EnsureDirect(target.Image);
  const QRect picture(0, 0, g.W, g.H);
  const TSources src(tiles_, sprites_, map_, g);
  const TConstPixels part(composed);
  const TPixels win = TPixels::Placed(target.Image, target.Origin).Clipped(picture);
  std::vector<QRect> drawn;
  if (view.AnimTick % 2 == 0)
    g.ForEachDrawnCell([&](int x, int y) {
      const QRect r = AnimateCell(win, part, src, g, view.AnimTick, x, y);
      if (!r.isEmpty()) drawn.push_back(r);
    });
  const QRect marker =
      DrawMarker(win, part, g, view.MarkerX, view.MarkerY, NextAnimTick(view.AnimTick));
  if (!marker.isEmpty()) drawn.push_back(marker);
  return UnionOf(drawn).intersected(picture).translated(target.Origin).intersected(
      target.Image.rect());
}

QRect TMapRenderer::AnimateCell(const TPixels& window, const TConstPixels& composed,
                                const TSources& src, const TGeometry& g, int32_t tick, int x,
                                int y) const {
  const TCell cell = src.Cell(x, y);
  const bool buildings = cell.HasBuildings(), portal = cell.HasPortal();
  if ((!buildings && !portal) || cell.IsUnexplored()) return {};
  const int s = g.Scale, h = s / 2;
  // The restore area starts one pixel inside the cell, clear of the grid.
  const int ix = g.ColumnLeft(x) + 1, iy = g.RowTop(y) + 1;
  CopyRect(composed, ix, iy, s, s, window, ix, iy);
  QRect drawn(ix, iy, s, s);
  const auto blit = [&](const TSprite& frame, int fx, int fy) {
    Blit(window, frame, fx, fy);
    drawn |= QRect(fx, fy, frame.Width, frame.Height);
  };
  if (buildings) {
    const int f = BuildingFrame(tick, x, y);
    if (f >= 0 && f < static_cast<int>(sprites_.ImageList2.size()))
      blit(sprites_.ImageList2[f], ix, iy + s - 14);
  }
  if (portal) {
    const int f = PortalFrame(tick, x, y);
    if (f >= 0 && f < static_cast<int>(sprites_.ImageList1.size()))
      blit(sprites_.ImageList1[f], ix + h - 12, iy + h - 12);
  }
  return drawn;
}

QRect TMapRenderer::DrawMarker(const TPixels& window, const TConstPixels& composed,
                               const TGeometry& g, int32_t markerX, int32_t markerY,
                               int32_t tick) const {
  const int col = TGeometry::Place(markerX, g.Left, g.Right);
  if (col < g.Left || col > g.Right) return {};
  const int row = g.PlaceRow(markerY);
  const int s = g.Scale, h = s / 2;
  // The marker's cell and the one above it, where the previous pin stood.
  const int ix = g.ColumnLeft(col) + 1, iy = g.RowTop(row) + 1 - s;
  CopyRect(composed, ix, iy, s + 1, 2 * s, window, ix, iy);
  const int px = ix + h - 8, py = g.RowTop(row) + 1 + h + MarkerBob(tick) - 20;
  const TSprite& pin = sprites_.imgMarker;
  Blit(window, pin, px, py);
  return QRect(ix, iy, s + 1, 2 * s) | QRect(px, py, pin.Width, pin.Height);
}

}  // namespace vr
