#include "render/TMinimapRenderer.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cstring>

#include "core/map/TMap.h"
#include "render/PixelOps.h"
#include "core/map/TCell.h"
#include "core/TGeometry.h"
#include "render/TMinimapRulers.h"

namespace vr {

namespace {

constexpr QRgb kUnexplored = qRgb(255, 255, 255);
constexpr QRgb kFrameGrey = qRgb(128, 128, 128);
constexpr QRgb kArrowOutline = qRgb(176, 176, 176);

// Colour of every possible ground byte under the current settings.
std::array<QRgb, 256> GroundColors(const TSettings& s) {
  const QRgb terrain[4] = {ToQRgb(s.ColorUnknow), ToQRgb(s.ColorRock), ToQRgb(s.ColorRiver),
                           ToQRgb(s.ColorDesert)};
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
        c = terrain[cell.Terrain()];
    }
    table[b] = c | 0xFF000000u;
  }
  return table;
}

}  // namespace

TMinimapRenderer::TMinimapRenderer(const TMap& map, const TSettings& settings,
                                   const TMinimapRulers& rulers)
    : map_(map), settings_(settings), rulers_(rulers) {}

void TMinimapRenderer::BuildMinimap(QImage& imgMini) const {
  if (imgMini.size() != QSize(kMiniImageSize, kMiniImageSize) ||
      imgMini.format() != QImage::Format_RGB32)
    imgMini = QImage(kMiniImageSize, kMiniImageSize, QImage::Format_RGB32);
  const std::array<QRgb, 256> colors = GroundColors(settings_);
  const QRgb route = kRouteColor | 0xFF000000u;

  const TPixels mini(imgMini);

  // Pixel (p, q) of the first square shows location (p - 180, q - 180); its
  // column and row 0 are location 180, whose attributes sit at index -180 but
  // whose route value may be stored under either number.
  // The map's planes are laid out X outer, the image Y outer: a band of 16
  // columns at a time keeps both the planes' and the image's lines in the
  // cache.
  constexpr int kBand = 16;
  for (int band = 0; band < kWorld; band += kBand) {
    const int bandEnd = std::min(band + kBand, kWorld);
    for (int q = 0; q < kWorld; ++q) {
      const int y = q - 180;
      QRgb* row = mini.Row(q);
      for (int p = band; p < bandEnd; ++p) {
        const int x = p - 180;
        bool onRoute = map_.Route(x, y) != 0;
        if (p == 0) onRoute = onRoute || map_.Route(180, y) != 0;
        if (q == 0) onRoute = onRoute || map_.Route(x, 180) != 0;
        if (p == 0 && q == 0) onRoute = onRoute || map_.Route(180, 180) != 0;
        row[p] = onRoute ? route : colors[map_.GroundByte(x, y)];  // in range: no folding
      }
    }
  }

  if (settings_.ShowMiniGrid) {
    // Dotted lines at every multiple of 20, one dot every 4 pixels; the dots
    // cover the route too.
    const QRgb dot = ToQRgb(settings_.ColorMiniGrid) | 0xFF000000u;
    for (int i = 0; 20 * i < kWorld; ++i)
      for (int j = 1; 4 * j < kWorld; ++j) {
        mini.Row(4 * j)[20 * i] = dot;
        mini.Row(20 * i)[4 * j] = dot;
      }
  }

  for (int q = 0; q < kWorld; ++q)
    std::memcpy(mini.Row(q) + kWorld, mini.Row(q), kWorld * sizeof(QRgb));
  for (int q = 0; q < kWorld; ++q)
    std::memcpy(mini.Row(q + kWorld), mini.Row(q), kMiniImageSize * sizeof(QRgb));
}

void TMinimapRenderer::DrawMinimapPanel(const TViewState& view, const TWindowColors& colors,
                                        const QImage& imgMini, QImage& window) const {
  EnsureDirect(window);
  const TPixels win(window);
  FillRect(win, 0, kMiniPanelTop, kMiniPanelSize, kMiniPanelSize, colors.Background);

  const int rx = MiniRulerOffsetX(view), ry = MiniRulerOffsetY(view);
  CopyRect(TConstPixels(rulers_.ImgMiniTop), rx, 0, 250, 9, win, 11, 26);
  CopyRect(TConstPixels(rulers_.ImgMiniBottom), rx, 0, 250, 9, win, 11, 286);
  CopyRect(TConstPixels(rulers_.ImgMiniRight), 0, ry, 9, 250, win, 261, 36);
  CopyRect(TConstPixels(rulers_.ImgMiniLeft), 0, ry, 9, 250, win, 1, 36);

  {
    static constexpr QPoint kArrows[8][3] = {
        {{0, 25}, {15, 25}, {0, 40}},      {{270, 25}, {255, 25}, {270, 40}},
        {{0, 295}, {15, 295}, {0, 280}},   {{270, 295}, {255, 295}, {270, 280}},
        {{135, 25}, {145, 35}, {125, 35}}, {{135, 295}, {145, 285}, {125, 285}},
        {{0, 160}, {10, 150}, {10, 170}},  {{270, 160}, {260, 150}, {260, 170}},
    };
    QPainter p(&window);
    p.setPen(QColor::fromRgb(kArrowOutline));
    p.setBrush(Qt::black);
    for (const auto& a : kArrows) p.drawPolygon(a, 3);
  }

  const TPixels win2(window);  // the painter may have detached a shared surface
  CopyRect(TConstPixels(imgMini), MiniLeft(view) + 180, MiniTop(view) + 180, kMiniSize, kMiniSize,
           win2, kMiniLeft, kMiniTop);

  Outline(win2, 0, 25, 270, 295, kFrameGrey);
  Outline(win2, 10, 35, 260, 285, kFrameGrey);

  const TGeometry g(window.width(), window.height(), settings_.Scale, view);
  const TRegionFrame f = MinimapRegionFrame(g, view);
  Outline(win2, f.X1 + kMiniLeft, f.Y1 + kMiniTop, f.X2 + kMiniLeft, f.Y2 + kMiniTop,
          ToQRgb(settings_.ColorRegionFrame));
}

}  // namespace vr
