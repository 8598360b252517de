// Fuzz target: TConfig::LoadFromFile (config.cfg), followed by what the
// program does at close: write the settings and read them back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/formats/TConfig.h"
#include "core/view/Settings.h"
#include "core/view/TViewState.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TMemoryFileSystem.h"

using namespace vr;

namespace {

// Both passes start from the same defaults and file name, so any difference between the two states
// can come only from what was read.
void Start(TSettings& s, TViewState& v) {
  s = TSettings();
  SetDefaultSettings(s);
  s.FileName = "/home/user/map.rqm";
  v = TViewState();
}

bool Same(const TSettings& a, const TSettings& b) {
  return a.ColorRiver == b.ColorRiver && a.ColorDesert == b.ColorDesert &&
         a.ColorRock == b.ColorRock && a.ColorSafety == b.ColorSafety &&
         a.ColorUnknow == b.ColorUnknow && a.ColorRoad == b.ColorRoad &&
         a.ColorMiniGrid == b.ColorMiniGrid && a.ColorGrid == b.ColorGrid &&
         a.ColorRegionFrame == b.ColorRegionFrame && a.ShowMiniRoad == b.ShowMiniRoad &&
         a.ShowMiniGrid == b.ShowMiniGrid && a.ShowGrid == b.ShowGrid &&
         a.ShowRoad == b.ShowRoad && a.Danger == b.Danger && a.FileName == b.FileName &&
         a.Scale == b.Scale;
}

bool Same(const TViewState& a, const TViewState& b) {
  return a.ViewCenterX == b.ViewCenterX && a.ViewCenterY == b.ViewCenterY &&
         a.MiniOriginX == b.MiniOriginX && a.MiniOriginY == b.MiniOriginY &&
         a.CurrentX == b.CurrentX && a.CurrentY == b.CurrentY && a.Updating == b.Updating &&
         a.AnimTick == b.AnimTick && a.RouteFromX == b.RouteFromX &&
         a.RouteFromY == b.RouteFromY && a.RouteToX == b.RouteToX && a.RouteToY == b.RouteToY &&
         a.MarkerX == b.MarkerX && a.MarkerY == b.MarkerY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryFileSystem fs;
  // Small chunk sizes make the reader get the file in pieces of at most 61 bytes and the writer
  // write in pieces of 97, so that lines are split across reads and writes.
  fs.ReadChunk = 61;
  fs.Chunk = 97;
  fs.Put("config.cfg", std::string(reinterpret_cast<const char*>(data), size));
  TConfig config;

  TSettings s;
  TViewState v;
  Start(s, v);
  const TConfigResult r = config.LoadFromFile("config.cfg", s, v, fs);
  VR_CHECK(r.Ok == r.Message.empty());
  VR_CHECK(s.Scale >= kMinScale && s.Scale <= kMaxScale);
  // A file name longer than 999 bytes is not taken from the file, and the start value stays.
  VR_CHECK(s.FileName.size() <= 999 || s.FileName == "/home/user/map.rqm");
  VR_CHECK(s.FileName.find('\n') == std::string::npos);
  // Values not stored in the file stay as they were.
  VR_CHECK(s.ColorRegionFrame == 8421376 && s.ShowRoad);
  VR_CHECK(v.ViewCenterX == 0 && v.RouteFromX == 0 && !v.Updating);

  // Close: the settings are written ...
  const TSaveResult saved = config.SaveToFile("config.cfg", s, v, fs);
  VR_CHECK(saved.Saved && saved.Message.empty());
  // Only config.cfg remains, so the save leaves no temporary file behind.
  VR_CHECK(fs.Files.size() == 1);
  const std::string& out = *fs.Get("config.cfg");
  // Whatever the input held, the written file begins with this version line and a CRLF.
  VR_CHECK(out.compare(0, 14, "Version=1.11\r\n") == 0);

  // ... and the next start reads them all back.
  TSettings s2;
  TViewState v2;
  Start(s2, v2);
  const TConfigResult r2 = config.LoadFromFile("config.cfg", s2, v2, fs);
  VR_CHECK(r2.Ok && r2.Message.empty());
  // Writing and reading back must keep every compared field, including values that the first load
  // left at their start values.
  VR_CHECK(Same(s, s2));
  VR_CHECK(Same(v, v2));

  // Reading the original file over the read-back values changes nothing.
  fs.Put("config.cfg", std::string(reinterpret_cast<const char*>(data), size));
  const TConfigResult r3 = config.LoadFromFile("config.cfg", s2, v2, fs);
  // The same input must give the same result and message when it is read over the read-back values
  // as when it was read over the defaults.
  VR_CHECK(r3.Ok == r.Ok && r3.Message == r.Message);
  VR_CHECK(Same(s, s2));
  VR_CHECK(Same(v, v2));
  return 0;
}
