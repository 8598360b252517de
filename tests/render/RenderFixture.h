#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "core/map/TMap.h"
#include "core/view/Animation.h"
#include "core/view/MinimapGeometry.h"
#include "core/view/Settings.h"
#include "core/view/TGeometry.h"
#include "core/view/TViewState.h"
#include "render/TMapRenderer.h"
#include "render/TMapSprites.h"
#include "render/TTarget.h"
#include "render/TTerrainTiles.h"
#include "render/TWindowColors.h"
#include "render/pictures/TPictures.h"

namespace vr::test {

inline QRgb Rgb24(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }
inline QRgb Rgb24(QRgb c) { return c & 0xFFFFFFu; }

// Pictures whose every pixel tells where it came from:
// - the template: pixel (i, j) = (20 + i, 20 + j, 111), so a tinted tile keeps
//   the position in red and green and takes the terrain's blue;
// - the unexplored picture: pixel (i, j) = (i, j, 200);
// - each icon one flat colour with its transparent colour in the bottom-left
//   pixel only (and a pixel one step away from it, which must be drawn);
// - frame k of a list flat (k * 10 + base) with the top-left pixel masked.
struct TTestPictures {
  static constexpr QRgb kMarker = qRgb(0, 255, 255);
  static constexpr QRgb kBuilding = qRgb(0, 96, 0);
  static constexpr QRgb kDanger = qRgb(255, 0, 1);
  static constexpr QRgb kMine = qRgb(0, 0, 254);
  static constexpr QRgb kPortal = qRgb(224, 0, 128);
  static constexpr QRgb kAsterisk = qRgb(128, 0, 2);
  static QRgb Radiation(int k) { return qRgb(100 + 30 * k, 3, 3); }
  static QRgb PortalFrame(int k) { return qRgb(10 * k, 250, 5); }
  static QRgb BuildingFrame(int k) { return qRgb(10 * k, 5, 250); }

  static QImage Icon(int w, int h, QRgb color, QRgb key) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(color);
    img.setPixel(0, h - 1, key);
    // One step off the transparent colour is an ordinary colour.
    img.setPixel(1, h - 1, qRgb(qRed(key), qGreen(key), qBlue(key) ^ 1));
    return img;
  }

  static std::vector<QImage> Frames(int n, QRgb (*color)(int)) {
    std::vector<QImage> frames;
    for (int k = 0; k < n; ++k) {
      QImage f(16, 16, QImage::Format_ARGB32);
      f.fill(color(k));
      f.setPixel(0, 0, qRgba(0, 0, 0, 0));
      frames.push_back(f);
    }
    return frames;
  }

  static TPictures Make() {
    TPictures p;
    p.Image0 = QImage(200, 150, QImage::Format_RGB888);
    for (int j = 0; j < 150; ++j)
      for (int i = 0; i < 200; ++i) p.Image0.setPixel(i, j, qRgb(20 + i, 20 + j, 111));
    p.imgEmpty = QImage(80, 80, QImage::Format_RGB888);
    for (int j = 0; j < 80; ++j)
      for (int i = 0; i < 80; ++i) p.imgEmpty.setPixel(i, j, qRgb(i, j, 200));
    const QRgb white = qRgb(255, 255, 255), teal = qRgb(0, 128, 128);
    for (int k = 0; k < 5; ++k) p.imgRadiation[k] = Icon(13, 8, Radiation(k), white);
    p.imgBuilding = Icon(12, 12, kBuilding, white);
    p.imgDanger = Icon(10, 10, kDanger, teal);
    p.imgMine = Icon(9, 10, kMine, white);
    p.imgPortal = Icon(10, 10, kPortal, white);
    p.imgAsterisk = Icon(10, 9, kAsterisk, white);
    p.imgMarker = Icon(16, 22, kMarker, white);
    p.ImageList1 = Frames(18, PortalFrame);
    p.ImageList2 = Frames(7, BuildingFrame);
    return p;
  }
};

// Terrain colours keep the template's red and green and differ in blue.
inline constexpr int kBlueOther = 10, kBlueRock = 30, kBlueGrass = 50, kBlueSand = 70,
                     kBlueDome = 90;
inline constexpr QRgb kBackground = qRgb(212, 208, 200);
inline constexpr QRgb kText = qRgb(0, 0, 0);
inline constexpr QRgb kSentinel = qRgb(255, 0, 255);
// Where the window places the map picture.
inline constexpr QPoint kMapOrigin(kPanelWidth, 0);

inline TSettings TestSettings() {
  TSettings s;
  SetDefaultSettings(s);
  s.ColorUnknow = Rgb(227, 223, kBlueOther);
  s.ColorRock = Rgb(227, 223, kBlueRock);
  s.ColorRiver = Rgb(227, 223, kBlueGrass);
  s.ColorDesert = Rgb(227, 223, kBlueSand);
  s.ColorSafety = Rgb(227, 223, kBlueDome);
  s.ColorGrid = Rgb(255, 255, 254);
  s.ColorRoad = Rgb(64, 64, 64);
  s.Scale = 20;
  return s;
}

// A map view of its own: model, settings, pictures, window and images.
class MapViewFixture : public ::testing::Test {
 protected:
  MapViewFixture()
      : map_(std::make_unique<TMap>()), pictures_(TTestPictures::Make()), sprites_(pictures_) {
    map_->Clear();
    settings_ = TestSettings();
  }

  void Resize(int cw, int ch) {
    window_ = QImage(cw, ch, QImage::Format_RGB32);
    window_.fill(kSentinel);
  }

  TGeometry Geometry() const {
    return TGeometry(window_.width(), window_.height(), settings_.Scale, view_);
  }

  TMapRenderer Renderer() const { return TMapRenderer(*map_, settings_, tiles_, sprites_); }
  static TWindowColors Colors() { return TWindowColors{kBackground, kText}; }

  // The whole map picture on its own in imgPart, and at its place in the
  // window, where the animation draws, as the window draws them.
  void Draw() {
    tiles_ = TTerrainTiles(pictures_.Image0, settings_);
    const TGeometry g = Geometry();
    if (imgPart_.size() != QSize(g.W, g.H)) imgPart_ = QImage(g.W, g.H, QImage::Format_RGB32);
    const QRect whole(0, 0, g.W, g.H);
    Renderer().DrawMap(g, view_, Colors(), whole,
                       {TTarget{imgPart_, {}}, TTarget{window_, kMapOrigin}});
  }

  // One timer step as the window takes it: draw, then advance the tick.
  QRegion Tick() {
    const QRegion drawn =
        Renderer().AnimationTick(Geometry(), view_, imgPart_, TTarget{window_, kMapOrigin});
    view_.AnimTick = NextAnimTick(view_.AnimTick);
    return drawn;
  }

  void Explore(int x, int y, int terrain) {
    map_->SetUnexplored(x, y, false);
    map_->SetTerrain(x, y, terrain);
  }

  // The tile pixel an explored cell shows at (x, y) of the map image.
  static QRgb TilePixel(const TGeometry& g, int col, int row, int x, int y, int blue) {
    const int x0 = g.ColumnLeft(col), y0 = g.RowTop(row);
    return qRgb(20 + x0 % 100 + (x - x0), 20 + y0 % 75 + (y - y0), blue) & 0xFFFFFFu;
  }

  std::unique_ptr<TMap> map_;
  TSettings settings_;
  TPictures pictures_;
  TMapSprites sprites_;
  TTerrainTiles tiles_;
  TViewState view_;
  QImage imgPart_;
  QImage window_;
};

}  // namespace vr::test
