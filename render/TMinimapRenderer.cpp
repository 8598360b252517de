#include "render/TMinimapRenderer.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cstring>

#include "core/map/Coords.h"
#include "core/map/TCell.h"
#include "core/map/TMap.h"
#include "core/view/MinimapGeometry.h"
#include "render/PixelOps.h"
#include "render/TMinimapRulers.h"

namespace vr {

namespace {

constexpr QRgb kUnexplored = qRgb(255, 255, 255);
constexpr QRgb kFrameGrey = qRgb(128, 128, 128);
constexpr QRgb kArrowOutline = qRgb(176, 176, 176);

// The panel, in its own pixels: the outer frame on its border, the inner
// frame one pixel round the minimap window, the rulers between the two.
constexpr int kPanelEdge = kMiniPanelSize - 1;
constexpr int kInnerNear = kMiniInset - 1, kInnerFar = kMiniInset + kMiniSize;
constexpr int kRulerNear = 1, kRulerFar = kInnerFar + 1;
constexpr int kRulerLength = kMiniSize + 1;

// The eight scroll arrows, corners in panel pixels: in the corners, 15 pixels
// along each side, and in the middle of each side, pointing out.
constexpr int kPanelMiddle = kMiniPanelSize / 2;
constexpr QPoint kArrows[8][3] = {
    {{0, 0}, {15, 0}, {0, 15}},
    {{kPanelEdge, 0}, {kPanelEdge - 15, 0}, {kPanelEdge, 15}},
    {{0, kPanelEdge}, {15, kPanelEdge}, {0, kPanelEdge - 15}},
    {{kPanelEdge, kPanelEdge}, {kPanelEdge - 15, kPanelEdge}, {kPanelEdge, kPanelEdge - 15}},
    {{kPanelMiddle, 0}, {kPanelMiddle + 10, 10}, {kPanelMiddle - 10, 10}},
    {{kPanelMiddle, kPanelEdge},
     {kPanelMiddle + 10, kPanelEdge - 10},
     {kPanelMiddle - 10, kPanelEdge - 10}},
    {{0, kPanelMiddle}, {10, kPanelMiddle - 10}, {10, kPanelMiddle + 10}},
    {{kPanelEdge, kPanelMiddle},
     {kPanelEdge - 10, kPanelMiddle - 10},
     {kPanelEdge - 10, kPanelMiddle + 10}},
};

// Colour of every possible ground byte under the current settings.
std::array<QRgb, 256> GroundColors(const TSettings& s) {
  std::array<QRgb, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const TCell cell{static_cast<uint8_t>(b)};
    QRgb c = kUnexplored;
    if (!cell.IsUnexplored()) {
      if (cell.HasDome())
        c = ToQRgb(s.ColorSafety);
      else if (cell.HasRoad() && s.ShowMiniRoad)
        c = ToQRgb(s.ColorRoad);
      else
        c = ToQRgb(TerrainColor(s, cell.Terrain()));
    }
    table[b] = c;
  }
  return table;
}

// Dotted lines at every multiple of 20, one dot every 4 pixels, in the first
// world square; the dots cover the locations' colours and the route.
constexpr int kGridLineStep = 20, kGridDotStep = 4;
static_assert(kGridLineStep % kGridDotStep == 0, "the lines cross on dots");
bool IsGridDot(int p, int q) {
  return (p % kGridLineStep == 0 && q % kGridDotStep == 0 && q > 0) ||
         (q % kGridLineStep == 0 && p % kGridDotStep == 0 && p > 0);
}

// What pixel (p, q) of the first world square shows of its location, under
// the ground colours `colors`.
QRgb LocationPixel(const TMap& map, const std::array<QRgb, 256>& colors, int p, int q) {
  const int x = p + kMiniFirstLocation, y = q + kMiniFirstLocation;
  // Column and row 0 are location 180, whose attributes sit at index -180
  // but whose route value may be stored under either number.
  bool onRoute = map.Route(x, y) != 0;
  if (p == 0) onRoute = onRoute || map.Route(kMaxCoord, y) != 0;
  if (q == 0) onRoute = onRoute || map.Route(x, kMaxCoord) != 0;
  if (p == 0 && q == 0) onRoute = onRoute || map.Route(kMaxCoord, kMaxCoord) != 0;
  return onRoute ? TMinimapRenderer::kRouteColor : colors[map.GroundByte(x, y)];
}

// What the minimap draws at pixel (p, q) of the first world square.
QRgb SquarePixel(const TMap& map, const TSettings& settings,
                 const std::array<QRgb, 256>& colors, int p, int q) {
  if (settings.ShowMiniGrid && IsGridDot(p, q)) return ToQRgb(settings.ColorMiniGrid);
  return LocationPixel(map, colors, p, q);
}

// Black with a light outline, over the rulers; a painter only where they are.
void DrawArrows(QRect area, const TTarget& target) {
  bool meets = false;
  for (const auto& a : kArrows)
    meets = meets || QPolygon(QList<QPoint>(std::begin(a), std::end(a))).boundingRect().intersects(area);
  if (!meets) return;
  QPainter p(&target.Image);
  p.translate(target.Origin);
  p.setClipRect(area);
  p.setPen(QColor::fromRgb(kArrowOutline));
  p.setBrush(Qt::black);
  for (const auto& a : kArrows) p.drawPolygon(a, 3);
}

bool IsBuilt(const QImage& imgMini) {
  return imgMini.size() == QSize(kMiniImageSize, kMiniImageSize) &&
         imgMini.format() == QImage::Format_RGB32;
}

// The place of a location in 0 .. kWorld - 1 counted from `first`.
int Offset(int location, int first) {
  return static_cast<int>(((int64_t{location} - first) % kWorld + kWorld) % kWorld);
}

}  // namespace

TMinimapRenderer::TMinimapRenderer(const TMap& map, const TSettings& settings,
                                   const TMinimapRulers& rulers)
    : map_(map), settings_(settings), rulers_(rulers) {}

void TMinimapRenderer::BuildMinimap(QImage& imgMini) const {
  if (!IsBuilt(imgMini)) imgMini = QImage(kMiniImageSize, kMiniImageSize, QImage::Format_RGB32);
  const std::array<QRgb, 256> colors = GroundColors(settings_);
  const TPixels mini(imgMini);
  // The map's planes are laid out X outer, the image Y outer: a band of 16
  // columns at a time keeps both the planes' and the image's lines in the
  // cache.
  constexpr int kBand = 16;
  for (int band = 0; band < kWorld; band += kBand) {
    const int bandEnd = std::min(band + kBand, kWorld);
    for (int q = 0; q < kWorld; ++q) {
      QRgb* row = mini.At(0, q);
      for (int p = band; p < bandEnd; ++p) row[p] = LocationPixel(map_, colors, p, q);
    }
  }
  // Then the grid's dots, which all lie on the points of this lattice.
  if (settings_.ShowMiniGrid)
    for (int q = 0; q < kWorld; q += kGridDotStep)
      for (int p = 0; p < kWorld; p += kGridDotStep)
        if (IsGridDot(p, q)) *mini.At(p, q) = SquarePixel(map_, settings_, colors, p, q);
  for (int q = 0; q < kWorld; ++q)
    std::memcpy(mini.At(kWorld, q), mini.At(0, q), kWorld * sizeof(QRgb));
  for (int q = 0; q < kWorld; ++q)
    std::memcpy(mini.At(0, q + kWorld), mini.At(0, q), kMiniImageSize * sizeof(QRgb));
}

bool TMinimapRenderer::RedrawLocation(QImage& imgMini, TLocation where) const {
  if (!IsBuilt(imgMini)) {
    BuildMinimap(imgMini);
    return true;
  }
  const int p = Offset(where.X, kMiniFirstLocation), q = Offset(where.Y, kMiniFirstLocation);
  const QRgb color = SquarePixel(map_, settings_, GroundColors(settings_), p, q);
  const TPixels mini(imgMini);
  if (*mini.At(p, q) == color) return false;
  for (int dp : {0, kWorld})
    for (int dq : {0, kWorld}) *mini.At(p + dp, q + dq) = color;
  return true;
}

void TMinimapRenderer::DrawMinimapPanel(const TGeometry& mainView, const TViewState& view,
                                        const TWindowColors& colors, const QImage& imgMini,
                                        QRect area, const TTarget& target) const {
  EnsureDirect(target.Image);
  area &= QRect(0, 0, kMiniPanelSize, kMiniPanelSize) &
          target.Image.rect().translated(-target.Origin);
  if (area.isEmpty()) return;

  {
    const TPixels panel = TPixels::Placed(target.Image, target.Origin).Clipped(area);
    FillRect(panel, 0, 0, kMiniPanelSize, kMiniPanelSize, colors.Background);
    const int rx = MiniRulerOffsetX(view), ry = MiniRulerOffsetY(view);
    const int t = TMinimapRulers::kThickness;
    CopyRect(TConstPixels(rulers_.ImgMiniTop), rx, 0, kRulerLength, t, panel, kMiniInset,
             kRulerNear);
    CopyRect(TConstPixels(rulers_.ImgMiniBottom), rx, 0, kRulerLength, t, panel, kMiniInset,
             kRulerFar);
    CopyRect(TConstPixels(rulers_.ImgMiniRight), 0, ry, t, kRulerLength, panel, kRulerFar,
             kMiniInset);
    CopyRect(TConstPixels(rulers_.ImgMiniLeft), 0, ry, t, kRulerLength, panel, kRulerNear,
             kMiniInset);
  }
  DrawArrows(area, target);
  // Taken again: the painter may have detached a shared image.
  const TPixels panel = TPixels::Placed(target.Image, target.Origin).Clipped(area);
  CopyRect(TConstPixels(imgMini), MiniLeft(view) - kMiniFirstLocation,
           MiniTop(view) - kMiniFirstLocation, kMiniSize, kMiniSize, panel, kMiniInset, kMiniInset);

  Outline(panel, 0, 0, kPanelEdge, kPanelEdge, kFrameGrey);
  Outline(panel, kInnerNear, kInnerNear, kInnerFar, kInnerFar, kFrameGrey);

  const TRegionFrame f = MinimapRegionFrame(mainView, view);
  Outline(panel, f.X1 + kMiniInset, f.Y1 + kMiniInset, f.X2 + kMiniInset, f.Y2 + kMiniInset,
          ToQRgb(settings_.ColorRegionFrame));
}

std::optional<QPoint> TMinimapRenderer::PanelPixel(const TViewState& view, TLocation where) {
  const int i = Offset(where.X, MiniLeft(view)), j = Offset(where.Y, MiniTop(view));
  if (i >= kMiniSize || j >= kMiniSize) return std::nullopt;
  return QPoint(kMiniInset + i, kMiniInset + j);
}

}  // namespace vr
