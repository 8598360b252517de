#pragma once
#include <cstdint>
#include <string>

namespace vr {

// Colours are 24-bit RGB held in the Windows COLORREF order: red in the low
// byte, then green, then blue.
using TColor = int32_t;

inline constexpr int RedOf(TColor c) { return c & 0xFF; }
inline constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }
inline constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

inline constexpr int kMinScale = 15;
inline constexpr int kMaxScale = 40;

// The display settings, named after their config.cfg keys.
struct TSettings {
  TColor ColorRiver = 0;  // grass
  TColor ColorDesert = 0;  // sand
  TColor ColorRock = 0;
  TColor ColorSafety = 0;  // domes
  TColor ColorUnknow = 0;  // other terrain
  TColor ColorRoad = 0;
  TColor ColorMiniGrid = 0;
  TColor ColorGrid = 0;
  TColor ColorRegionFrame = 0;  // not stored
  bool ShowMiniRoad = false;
  bool ShowMiniGrid = false;
  bool ShowGrid = false;
  bool ShowRoad = false;  // not stored
  int32_t Danger = 0;
  std::string FileName;  // path bytes of this machine
  int32_t Scale = 20;    // pixels per location; its default is its initial value

  bool operator==(const TSettings&) const = default;
};

// The colour of terrain 0 "Прочее", 1 "Камни", 2 "Трава", 3 "Песок": on the
// minimap, as the tint of the main map's tiles, on the terrain buttons.
inline TColor TerrainColor(const TSettings& s, unsigned terrain) {
  switch (terrain) {
    case 1:
      return s.ColorRock;
    case 2:
      return s.ColorRiver;
    case 3:
      return s.ColorDesert;
    default:
      return s.ColorUnknow;
  }
}

// Sets the colours, the switches and Danger; leaves Scale and FileName.
void SetDefaultSettings(TSettings& s);

// The colour the terrain tinting measures every texture pixel against; the
// texture is drawn around it.
inline constexpr int kTextureBaseRed = 227, kTextureBaseGreen = 223, kTextureBaseBlue = 111;

// Shifts colour c by how far texture pixel p lies from the texture's base
// colour, channel by channel, clamped to 0..255.
TColor Tint(TColor p, TColor c);

}  // namespace vr
