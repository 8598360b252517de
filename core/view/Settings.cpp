/*
 * Fills the display settings with their defaults, and tints texture pixels with a terrain colour
 * by each channel's distance from the texture's base colour.
 */
#include "core/view/Settings.h"

#include <algorithm>

namespace vr {

void SetDefaultSettings(TSettings& s) {
  s.ColorRiver = 7391360;
  s.ColorDesert = 6349027;
  s.ColorRock = 7377056;
  s.ColorSafety = 15718256;
  s.ColorUnknow = 15773872;
  s.ColorRoad = 4210752;
  s.ColorMiniGrid = 16711680;
  s.ColorGrid = 16777215;
  s.ColorRegionFrame = 8421376;
  s.ShowMiniRoad = true;
  s.ShowMiniGrid = true;
  s.ShowGrid = true;
  s.ShowRoad = true;
  s.Danger = 7;
}

TColor Tint(TColor p, TColor c) {
  // Example: a pixel equal to the base colour returns c unchanged; a pixel 30 redder than the base
  // raises c's red by 30, capped at 255.
  const int r = std::clamp(RedOf(p) + RedOf(c) - kTextureBaseRed, 0, 255);
  const int g = std::clamp(GreenOf(p) + GreenOf(c) - kTextureBaseGreen, 0, 255);
  const int b = std::clamp(BlueOf(p) + BlueOf(c) - kTextureBaseBlue, 0, 255);
  return Rgb(r, g, b);
}

}  // namespace vr
