// The game's own map text files: blocks of lines, each started by a header
// "#BEGIN X Y", laid over the current map.
#include <array>
#include <string_view>
#include <unordered_map>

#include "core/map/TLineSieve.h"
#include "core/map/TMap.h"

namespace vr {
namespace {

constexpr std::array<std::string_view, 13> kBuildingKeys = {
    "hospital 1", "arena 1", "arsenal 1", "post 1",     "shop 1",     "laboratory 1", "plant 1",
    "office 1",   "law 1",   "bank 1",    "univercity 1", "cityhall 1", "pab 1"};

// Text of at most `n` characters from the 1-based position `pos`.
std::string_view Part(std::string_view line, size_t pos, size_t n = std::string_view::npos) {
  if (pos - 1 >= line.size()) return {};
  return line.substr(pos - 1, n);
}

bool StartsWith(std::string_view line, std::string_view key) {
  return line.substr(0, key.size()) == key;
}

bool CharIs1(std::string_view line, size_t pos) { return Part(line, pos, 1) == "1"; }

bool ToInt(std::string_view s, int32_t& v, Utf8& error) {
  if (ParseInt32(s, v)) return true;
  error = NotAnIntegerMessage(s);
  return false;
}

// "#BEGIN X Y": X from position 8 up to the first space at position 9 or
// later, Y the at most four characters after that space.
bool ParseHeader(std::string_view line, int32_t& x, int32_t& y, Utf8& error) {
  const size_t space = line.size() > 8 ? line.find(' ', 8) : std::string_view::npos;
  std::string_view xs, ys;
  if (space == std::string_view::npos) {
    xs = Part(line, 8);
  } else {
    xs = line.substr(7, space - 7);
    ys = line.substr(space + 1, 4);
  }
  return ToInt(xs, x, error) && ToInt(ys, y, error);
}

}  // namespace

TLoadResult TMap::ImportGameMap(const std::string& name, TFileSystem& fs) {
  TLoadResult result;
  std::unique_ptr<TReadFile> file = fs.OpenRead(name, result.message);
  if (!file) {
    result.opened = false;
    return result;
  }
  result.recognised = true;
  // On the stack: a large heap block here would make the allocator merge
  // every small block a previous Clear freed, instead of reusing them.
  TByteReader in(*file, name);
  // Locations with many lines keep their sieve for the rest of the file, so
  // that a file with thousands of lines for one location, in blocks of one
  // line each, is not compared line against line.
  std::unordered_map<int, TLineSieve> bigCells;
  auto AddDescription = [&](int lx, int ly, std::string_view d) {
    const TLines& lines = Lines(lx, ly);
    auto big = bigCells.find(CellIndex(lx, ly));
    if (big == bigCells.end()) {
      if (lines.size() < TLineSieve::kScan) return AddUniqueLine(lx, ly, d);
      big = bigCells.try_emplace(CellIndex(lx, ly), lines).first;
    }
    if (!big->second.Admits(d)) return false;
    TMap::AddLine(lx, ly, d);
    big->second.Hold(lines.back());  // the map's copy, which lives as long as the sieve
    return true;
  };
  bool have = false;
  int32_t x = 0, y = 0;
  std::string text;
  Utf8& error = result.message;
  while (in.GetLine(text, error)) {
    std::string_view line(text);
    if (line.find("BEGIN") != line.npos) {
      if (!ParseHeader(line, x, y, error)) break;
      have = true;
    }
    if (!have || x < -180 || x > 180 || y < -180 || y > 180) continue;
    SetUnexplored(x, y, false);
    int32_t v = 0;
    if (StartsWith(line, "Safety ")) SetDome(x, y, CharIs1(line, 8));
    if (StartsWith(line, "Terrain ")) {
      if (!ToInt(Part(line, 9, 1), v, error)) break;
      SetTerrain(x, y, v);
    }
    if (StartsWith(line, "Road ")) {
      if (!ToInt(Part(line, 6, 5), v, error)) break;
      SetRoad(x, y, v > 0);
    }
    if (StartsWith(line, "Radiation ")) {
      if (!ToInt(Part(line, 11, 5), v, error)) break;
      SetRadiation(x, y, v);
    }
    if (StartsWith(line, "portal ")) SetPortal(x, y, CharIs1(line, 8));
    if (StartsWith(line, "Danger ")) {
      if (!ToInt(Part(line, 8, 4), v, error)) break;
      SetDanger(x, y, v);
    }
    if (StartsWith(line, "mine ")) SetMine(x, y, CharIs1(line, 6));
    std::string description;
    const size_t c = line.find("c ");
    if (c != line.npos) {
      description = std::string(Trim(line.substr(c + 2, 999)));
      // Dropped on purpose: a map file ends a line at its 0 byte, so it
      // cannot hold one, and a description holding one would make every
      // later save of the map fail.
      std::erase(description, '\0');
      if (!AddDescription(x, y, description)) description.clear();
      line = description;
    }
    for (std::string_view key : kBuildingKeys) {
      if (line == key) {
        SetBuildings(x, y, true);
        break;
      }
    }
  }
  result.readFailed = in.Failed();
  BuildPortalLinks();
  return result;
}

}  // namespace vr
