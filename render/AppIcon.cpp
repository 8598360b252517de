#include "render/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vr {
namespace {

// The default terrain colours of the map, so that the icon looks like the
// program's own minimap: other, rocks, grass, sand, and a dome.
const QColor kOther(176, 176, 240), kRocks(160, 144, 112), kGrass(128, 200, 112),
    kSand(227, 224, 96), kDome(112, 215, 239);
const QColor kOutline(48, 56, 72), kRoad(64, 64, 64), kPin(208, 32, 40);

constexpr int kCells = 4;

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

QImage DrawAppIcon(int size) {
  size = std::max(size, 1);
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);

  // The tile: whole-pixel cell edges inside a margin of 1/16.
  const int margin = std::max(1, Round(size / 16.0));
  const int inner = size - 2 * margin;
  int edge[kCells + 1];
  for (int i = 0; i <= kCells; ++i) edge[i] = margin + Round(double(inner) * i / kCells);
  const double radius = size / 8.0;
  QPainterPath tile;
  tile.addRoundedRect(QRectF(margin, margin, inner, inner), radius, radius);

  // Rows from the top; a river of grass, sand to the south-east, rocks and
  // the dome of a city where the road ends.
  const QColor* const cells[kCells][kCells] = {
      {&kOther, &kGrass, &kGrass, &kRocks},
      {&kGrass, &kGrass, &kDome, &kRocks},
      {&kGrass, &kSand, &kSand, &kGrass},
      {&kOther, &kSand, &kSand, &kSand},
  };
  p.save();
  p.setClipPath(tile);
  p.setPen(Qt::NoPen);
  for (int r = 0; r < kCells; ++r)
    for (int c = 0; c < kCells; ++c)
      p.fillRect(QRect(edge[c], edge[r], edge[c + 1] - edge[c], edge[r + 1] - edge[r]),
                 *cells[r][c]);
  if (size >= 32) {
    // The map's white grid, only where there is room for it.
    p.setPen(QPen(QColor(255, 255, 255, 160), std::max(1, size / 64)));
    for (int i = 1; i < kCells; ++i) {
      p.drawLine(QPointF(edge[i], margin), QPointF(edge[i], margin + inner));
      p.drawLine(QPointF(margin, edge[i]), QPointF(margin + inner, edge[i]));
    }
  }
  // The road: from the west edge along the second row, then up to the dome.
  const auto middle = [&](int i) { return (edge[i] + edge[i + 1]) / 2.0; };
  QPainterPath road;
  road.moveTo(margin, middle(2));
  road.lineTo(middle(1), middle(2));
  road.lineTo(middle(2), middle(1));
  road.lineTo(middle(3), middle(1));
  road.lineTo(middle(3), margin);
  QPen roadPen(kRoad, std::max(1.0, size / 14.0));
  roadPen.setJoinStyle(Qt::RoundJoin);
  p.setPen(roadPen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(road);
  p.restore();

  p.setPen(QPen(kOutline, std::max(1.0, size / 32.0)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);

  // The marker pin over the sand, its point on the middle of a cell.
  const QPointF tip(middle(1), middle(3));
  const double head = std::max(2.0, size * 0.15);  // the head's radius
  const QPointF centre(tip.x(), tip.y() - 2.2 * head);
  QPainterPath pin;
  pin.moveTo(tip);
  pin.arcTo(QRectF(centre.x() - head, centre.y() - head, 2 * head, 2 * head), -60, 300);
  pin.closeSubpath();
  p.setPen(QPen(kOutline, std::max(1.0, size / 48.0)));
  p.setBrush(kPin);
  p.drawPath(pin);
  if (size >= 22) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, head * 0.4, head * 0.4);
  }
  p.end();
  return icon;
}

}  // namespace vr
