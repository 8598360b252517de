#include "render/TMinimapRulers.h"

#include <string>

#include "core/map/Coords.h"
#include "core/view/MinimapGeometry.h"
#include "render/PixelOps.h"

namespace vr {

namespace {

constexpr QRgb kStripGrey = qRgb(192, 192, 192);
constexpr QRgb kMark = qRgb(0, 0, 0);
constexpr int kGlyphHeight = 6;

struct TGlyph {
  int Width;
  const char* Rows[kGlyphHeight];
};

// Digits 4 pixels wide, the minus 3; one blank column between characters.
constexpr TGlyph kDigits[10] = {
    {4, {".##.", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {4, {".#..", "##..", ".#..", ".#..", ".#..", "###."}},
    {4, {".##.", "#..#", "...#", "..#.", ".#..", "####"}},
    {4, {"###.", "...#", ".##.", "...#", "...#", "###."}},
    {4, {"#..#", "#..#", "#..#", "####", "...#", "...#"}},
    {4, {"####", "#...", "###.", "...#", "...#", "###."}},
    {4, {".##.", "#...", "###.", "#..#", "#..#", ".##."}},
    {4, {"####", "...#", "..#.", "..#.", ".#..", ".#.."}},
    {4, {".##.", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {4, {".##.", "#..#", "#..#", ".###", "...#", ".##."}},
};
constexpr TGlyph kMinus = {3, {"...", "...", "###", "...", "...", "..."}};

const TGlyph& GlyphOf(char c) { return c == '-' ? kMinus : kDigits[c - '0']; }

int TextWidth(const std::string& text) {
  int w = 0;
  for (char c : text) w += GlyphOf(c).Width + 1;
  return w - 1;
}

// Calls plot(along, across) for every set pixel of the text, `along` counted
// from the text's start along the reading direction, `across` from its top.
template <class Plot>
void ForEachTextPixel(const std::string& text, Plot&& plot) {
  int pen = 0;
  for (char c : text) {
    const TGlyph& g = GlyphOf(c);
    for (int r = 0; r < kGlyphHeight; ++r)
      for (int i = 0; i < g.Width; ++i)
        if (g.Rows[r][i] == '#') plot(pen + i, r);
    pen += g.Width + 1;
  }
}

enum class TSide { Top, Bottom, Left, Right };

QImage BuildStrip(TSide side) {
  const bool horizontal = side == TSide::Top || side == TSide::Bottom;
  const int length = TMinimapRulers::kLength, thick = TMinimapRulers::kThickness;
  QImage strip(horizontal ? length : thick, horizontal ? thick : length, QImage::Format_RGB32);
  strip.fill(kStripGrey);
  // The tick lies on the edge that faces the minimap; the label keeps one
  // blank line from the opposite edge on the top and left strips and one from
  // the tick on the others.
  const int tickAt = (side == TSide::Top || side == TSide::Left) ? thick - 1 : 0;
  const int labelFrom = (side == TSide::Top || side == TSide::Left) ? 1 : 2;
  const TPixels pixels(strip);
  const auto put = [&](int along, int across) {
    if (horizontal)
      SetPixel(pixels, along, across, kMark);
    else
      SetPixel(pixels, across, along, kMark);
  };
  // Ticks one step beyond both ends, so that labels cut by an end show the
  // same pixels as their copy kWorld pixels on.
  for (int t = -20; t < length + 20; t += 20) {
    put(t, tickAt);
    const std::string text = std::to_string(WrapCoord(t + kMiniFirstLocation));
    const int start = t - TextWidth(text) / 2;
    ForEachTextPixel(text, [&](int along, int across) {
      // Turned a quarter clockwise on the side strips, reading top to bottom.
      put(start + along, horizontal ? labelFrom + across : labelFrom + kGlyphHeight - 1 - across);
    });
  }
  return strip;
}

}  // namespace

TMinimapRulers::TMinimapRulers()
    : ImgMiniTop(BuildStrip(TSide::Top)),
      ImgMiniBottom(BuildStrip(TSide::Bottom)),
      ImgMiniLeft(BuildStrip(TSide::Left)),
      ImgMiniRight(BuildStrip(TSide::Right)) {}

}  // namespace vr
