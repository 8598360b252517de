// The game's own map text files: blocks of lines, each started by a header
// "#BEGIN X Y", laid over the current map.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/formats/GameImport.h"
#include "core/map/TLineSieve.h"

namespace vr {
namespace {

// An attribute line begins with its key; the value follows the key at once.
// Each line is tried against every key, in this order.
struct TAttributeKey {
  std::string_view Key;
  size_t Width;  // characters of the value that count
  bool Digit;    // a one-character switch: "1" is on, anything else off
  void (*Apply)(TMap& map, int x, int y, int32_t value);
};

constexpr TAttributeKey kAttributeKeys[] = {
    {"Safety ", 1, true, [](TMap& m, int x, int y, int32_t v) { m.SetDome(x, y, v != 0); }},
    {"Terrain ", 1, false, [](TMap& m, int x, int y, int32_t v) { m.SetTerrain(x, y, v); }},
    {"Road ", 5, false, [](TMap& m, int x, int y, int32_t v) { m.SetRoad(x, y, v > 0); }},
    {"Radiation ", 5, false, [](TMap& m, int x, int y, int32_t v) { m.SetRadiation(x, y, v); }},
    {"portal ", 1, true, [](TMap& m, int x, int y, int32_t v) { m.SetPortal(x, y, v != 0); }},
    {"Danger ", 4, false, [](TMap& m, int x, int y, int32_t v) { m.SetDanger(x, y, v); }},
    {"mine ", 1, true, [](TMap& m, int x, int y, int32_t v) { m.SetMine(x, y, v != 0); }},
};

// A line equal to one of these marks the location as built up.
constexpr std::array<std::string_view, 13> kBuildingKeys = {
    "hospital 1", "arena 1", "arsenal 1", "post 1",     "shop 1",     "laboratory 1", "plant 1",
    "office 1",   "law 1",   "bank 1",    "univercity 1", "cityhall 1", "pab 1"};

bool ToInt(std::string_view s, int32_t& v, Utf8& error) {
  if (ParseInt32(s, v)) return true;
  error = NotAnIntegerMessage(s);
  return false;
}

// "#BEGIN X Y": X from position 8 up to the first space at position 9 or
// later, Y the at most four characters after that space.
bool ParseHeader(std::string_view line, int32_t& x, int32_t& y, Utf8& error) {
  constexpr size_t kX = 7;  // after "#BEGIN "
  const size_t space = line.size() > kX + 1 ? line.find(' ', kX + 1) : std::string_view::npos;
  std::string_view xs, ys;
  if (space == std::string_view::npos) {
    if (line.size() > kX) xs = line.substr(kX);
  } else {
    xs = line.substr(kX, space - kX);
    ys = line.substr(space + 1, 4);
  }
  return ToInt(xs, x, error) && ToInt(ys, y, error);
}

// Applies the attribute keys that the line begins with; false, with the
// message, when a number cannot be read.
bool ApplyAttributeKeys(TMap& map, std::string_view line, int x, int y, Utf8& error) {
  for (const TAttributeKey& k : kAttributeKeys) {
    if (!line.starts_with(k.Key)) continue;
    const std::string_view value = line.substr(k.Key.size(), k.Width);
    int32_t v = 0;
    if (k.Digit) v = value == "1";
    else if (!ToInt(value, v, error)) return false;
    k.Apply(map, x, y, v);
  }
  return true;
}

// The description a line carries after its first "c ", if it has one.
std::optional<std::string> DescriptionOf(std::string_view line) {
  const size_t c = line.find("c ");
  if (c == line.npos) return std::nullopt;
  std::string description(Trim(line.substr(c + 2, 999)));
  // Dropped on purpose: a map file ends a line at its 0 byte, so it cannot
  // hold one, and a description holding one would make every later save of
  // the map fail.
  std::erase(description, '\0');
  return description;
}

}  // namespace

TMapLoadResult ImportGameMap(TMap& map, const std::string& name, TFileSystem& fs) {
  TMapLoadResult result;
  std::unique_ptr<TReadFile> file = fs.OpenRead(name, result.Message);
  if (!file) {
    result.Opened = false;
    return result;
  }
  result.Recognised = true;
  // On the stack: a large heap block here would make the allocator merge
  // every small block a previous Clear freed, instead of reusing them.
  TByteReader in(*file, name);
  // Locations with many lines keep their sieve for the rest of the file, so
  // that a file with thousands of lines for one location, in blocks of one
  // line each, is not compared line against line.
  std::unordered_map<int, TLineSieve> bigCells;
  auto AddDescription = [&](int lx, int ly, std::string_view d) {
    const TLines& lines = map.Lines(lx, ly);
    auto big = bigCells.find(CellIndex(lx, ly));
    if (big == bigCells.end()) {
      if (lines.size() < TLineSieve::kScan) return map.AddUniqueLine(lx, ly, d);
      big = bigCells.try_emplace(CellIndex(lx, ly), lines).first;
    }
    if (!big->second.Admits(d)) return false;
    map.AddLine(lx, ly, d);
    big->second.Hold(lines.back());  // the map's copy, which lives as long as the sieve
    return true;
  };
  bool have = false;
  int32_t x = 0, y = 0;
  std::string text;
  Utf8& error = result.Message;
  while (in.GetLine(text, error)) {
    std::string_view line(text);
    if (line.find("BEGIN") != line.npos) {
      if (!ParseHeader(line, x, y, error)) break;
      have = true;
    }
    if (!have || !InWorld(x) || !InWorld(y)) continue;
    map.SetUnexplored(x, y, false);
    result.Unsaved = true;
    if (!ApplyAttributeKeys(map, line, x, y, error)) break;
    // A description line is tried as a building key by its description: one
    // that reads like a key counts, unless it was not added.
    std::optional<std::string> description = DescriptionOf(line);
    if (description) {
      if (!AddDescription(x, y, *description)) description->clear();
      line = *description;
    }
    if (std::ranges::find(kBuildingKeys, line) != kBuildingKeys.end()) map.SetBuildings(x, y, true);
  }
  result.ReadFailed = in.Failed();
  map.BuildPortalLinks();
  return result;
}

}  // namespace vr
