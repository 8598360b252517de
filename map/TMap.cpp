#include "map/TMap.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace vr {

TMap::TMap()
    : ground_(kCells, 0), second_(kCells, 0), third_(kCells, 0), route_(kCells, 0) {
  lines_.reserve(kCells);
  for (int i = 0; i < kCells; ++i) lines_.emplace_back(&arena_);
}

void TMap::Clear() {
  std::fill(ground_.begin(), ground_.end(), 0);
  std::fill(second_.begin(), second_.end(), 0);
  std::fill(third_.begin(), third_.end(), 0);
  std::fill(route_.begin(), route_.end(), 0);
  // Every list lets go of its arena memory before the arena is emptied.
  for (TLines& l : lines_) TLines(&arena_).swap(l);
  arena_.release();
}

void TMap::SetTerrain(int x, int y, int t) {
  SetField(ground_, x, y, 0x03, static_cast<uint8_t>(std::clamp(t, 0, 3)));
}

void TMap::SetRadiation(int x, int y, int r) {
  // A negative level (only an imported file has one) is stored as 0 so that
  // it never reaches the mark bits of the same byte.
  SetField(second_, x, y, 0x3F, static_cast<uint8_t>(std::clamp(r, 0, 63)));
}

void TMap::SetMark(int x, int y, int m) {
  // Only the low two bits count: toggling a stored 2 or 3 passes -1 or -2.
  SetField(second_, x, y, 0xC0, static_cast<uint8_t>((std::min(m, 3) & 3) << 6));
}

void TMap::SetMonsters(int x, int y, int bits) {
  SetField(third_, x, y, 0x0F, static_cast<uint8_t>(bits & 0x0F));
}

void TMap::SetDanger(int x, int y, int d) {
  SetField(third_, x, y, 0xF0, static_cast<uint8_t>(std::clamp(d, 0, 15) << 4));
}

void TMap::ApplyDefaultDanger(int x, int y) {
  if (HasRoad(x, y) || HasDome(x, y)) {
    if (GetDanger(x, y) != 0) SetDanger(x, y, 0);
  } else if (GetDanger(x, y) == 0) {
    SetDanger(x, y, 5);
  }
}

bool TMap::AddUniqueLine(TLines& lines, std::string_view line) {
  if (line.empty()) return false;
  for (const TLine& l : lines)
    if (std::string_view(l) == line) return false;
  lines.emplace_back(line);
  return true;
}

namespace {

struct LinkHash {
  size_t operator()(const TPortalLink& l) const {
    uint64_t h = static_cast<uint32_t>(l.FromX);
    h = h * 1000003u ^ static_cast<uint32_t>(l.FromY);
    h = h * 1000003u ^ static_cast<uint32_t>(l.ToX);
    h = h * 1000003u ^ static_cast<uint32_t>(l.ToY);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace

void TMap::BuildPortalLinks() {
  links_.clear();
  // The table grows as needed; the set keeps the duplicate test cheap even
  // for a map whose portals carry thousands of groups.
  std::unordered_set<TPortalLink, LinkHash> seen;
  for (int x = kMinCoord; x <= kMaxCoord; ++x) {
    const int wx = WrapIndex(x);
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      if (!(ground_[CellIndex(wx, y == kMaxCoord ? kMinCoord : y)] & kPortal)) continue;
      for (const TLine& line : Lines(x, y)) {
        // Each group is sought from just after the previous "]". The three
        // positions only move forward, so a hostile line full of brackets
        // costs one pass, not one pass per bracket.
        const std::string_view text(line);
        size_t open = text.find('['), slash = text.find('/'), close = text.find(']');
        while (open != text.npos && slash != text.npos && close != text.npos) {
          int32_t tx = 0, ty = 0;
          if (open < slash && slash < close &&
              ParseInt32(Trim(text.substr(open + 1, slash - open - 1)), tx) &&
              ParseInt32(Trim(text.substr(slash + 1, close - slash - 1)), ty)) {
            const TPortalLink link{x, y, tx, ty};
            if (seen.insert(link).second) links_.push_back(link);
          }
          const size_t start = close + 1;
          if (open < start) open = text.find('[', start);
          if (slash < start) slash = text.find('/', start);
          close = text.find(']', start);
        }
      }
    }
  }
}

}  // namespace vr
