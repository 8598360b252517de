#include "core/map/TMap.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "core/map/TLineSieve.h"

namespace vr {

TMap::TMap()
    : ground_(kCells, 0), second_(kCells, 0), third_(kCells, 0), route_(kCells, 0),
      lines_(kCells) {}

void TMap::Clear() {
  // Plain memsets: an optimised build turns element loops into them anyway,
  // but under the sanitizers such a loop checks every element, and a Clear
  // cost several times more than reading a small file (the tests and the
  // fuzzers clear a map for every input).
  std::memset(ground_.data(), 0, ground_.size());
  std::memset(second_.data(), 0, second_.size());
  std::memset(third_.data(), 0, third_.size());
  std::memset(route_.data(), 0, route_.size() * sizeof route_[0]);
  // An empty list is all zero bytes.
  static_assert(std::is_trivially_copyable_v<TLines>);
  std::memset(static_cast<void*>(lines_.data()), 0, lines_.size() * sizeof lines_[0]);
  textArena_.Reset();
  listArena_.Reset();
  anyLines_ = false;
  zeroBytes_ = false;
}

void TMap::Swap(TMap& other) noexcept {
  ground_.swap(other.ground_);
  second_.swap(other.second_);
  third_.swap(other.third_);
  route_.swap(other.route_);
  std::swap(anyLines_, other.anyLines_);
  std::swap(zeroBytes_, other.zeroBytes_);
  textArena_.Swap(other.textArena_);
  listArena_.Swap(other.listArena_);
  lines_.swap(other.lines_);
  links_.swap(other.links_);
}

void TMap::SetTerrain(int x, int y, int t) {
  const int most = static_cast<int>(cell::kTerrain.Max());
  SetField(ground_, x, y, cell::kTerrain, static_cast<unsigned>(std::clamp(t, 0, most)));
}

void TMap::SetRadiation(int x, int y, int r) {
  // A negative level (only an imported file has one) is stored as 0 so that
  // it never reaches the mark bits of the same byte.
  const int most = static_cast<int>(cell::kRadiation.Max());
  SetField(second_, x, y, cell::kRadiation, static_cast<unsigned>(std::clamp(r, 0, most)));
}

void TMap::SetMark(int x, int y, int m) {
  // Only the low two bits count: toggling a stored 2 or 3 passes -1 or -2.
  SetField(second_, x, y, cell::kMark, static_cast<unsigned>(std::min(m, 3)) & 3u);
}

void TMap::SetMonsters(int x, int y, int bits) {
  SetField(third_, x, y, cell::kMonsters, static_cast<unsigned>(bits));
}

void TMap::SetDanger(int x, int y, int d) {
  const int most = static_cast<int>(cell::kDanger.Max());
  SetField(third_, x, y, cell::kDanger, static_cast<unsigned>(std::clamp(d, 0, most)));
}

void TMap::ApplyDefaultDanger(int x, int y) {
  if (HasRoad(x, y) || HasDome(x, y)) {
    if (GetDanger(x, y) != 0) SetDanger(x, y, 0);
  } else if (GetDanger(x, y) == 0) {
    SetDanger(x, y, 5);
  }
}

bool TMap::AddUniqueLine(int x, int y, std::string_view line) {
  TLines& lines = lines_[LinesIdx(x, y)];
  if (!TLineSieve(lines).Admits(line)) return false;
  return Append(lines, Keep(line));
}

void TMap::Grow(TLines& lines, size_t capacity) {
  capacity = std::clamp<size_t>(capacity, lines.size(), UINT32_MAX);
  auto* items = static_cast<std::string_view*>(
      listArena_.Allocate(capacity * sizeof(std::string_view), alignof(std::string_view)));
  lines.MoveTo(items, static_cast<uint32_t>(capacity));
}

bool TMap::Append(TLines& lines, std::string_view kept) {
  anyLines_ = true;
  if (!lines.HasRoom()) {
    if (lines.size() == UINT32_MAX) return false;
    Grow(lines, std::max<size_t>(4, 2 * lines.size()));
  }
  lines.PushBack(kept);
  return true;
}

void TMap::ClearLines(int x, int y) {
  lines_[LinesIdx(x, y)].Clear();
}

void TMap::KeepLines(int x, int y, size_t n) {
  TLines& lines = lines_[LinesIdx(x, y)];
  if (n >= lines.size()) return;
  if (n == 0) return lines.Clear();
  lines.Truncate(n);
}

void TMap::CompactLines() {
  TTextArena oldText, oldLists;
  oldText.Swap(textArena_);
  oldLists.Swap(listArena_);
  for (TLines& lines : lines_) {
    if (lines.empty()) {
      lines = TLines();
      continue;
    }
    size_t bytes = 0;
    for (const std::string_view line : lines) bytes += line.size() + 1;
    char* const text = static_cast<char*>(textArena_.Allocate(bytes));
    char* p = text;
    const TLines old = lines;
    lines = TLines();
    if (zeroBytes_) Grow(lines, old.size());  // a 0 byte in a line: no packed list can hold it
    for (const std::string_view line : old) {
      std::copy(line.begin(), line.end(), p);
      p[line.size()] = '\0';
      if (zeroBytes_) lines.PushBack(std::string_view(p, line.size()));
      p += line.size() + 1;
    }
    if (!zeroBytes_) lines.SetPacked(text, static_cast<uint32_t>(old.size()));
  }
}

namespace {

// Used among the links of one location, which all have the same source.
struct TLinkHash {
  size_t operator()(const TPortalLink& l) const {
    uint64_t h = static_cast<uint32_t>(l.ToX);
    h = h * 1000003u ^ static_cast<uint32_t>(l.ToY);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace

// Passes the link groups of one line to `add`. Each group is sought from
// just after the previous "]". The three positions only move forward, so a
// hostile line full of brackets costs one pass, not one pass per bracket.
template <class TAdd>
void ReadLinkGroups(std::string_view text, TAdd add) {
  size_t open = text.find('[');
  if (open == text.npos) return;  // most lines: no group at all
  // The slash and the bracket are sought from the start of the line, so a
  // slash before the first "[" spoils that group.
  size_t slash = text.find('/'), close = text.find(']');
  while (open != text.npos && slash != text.npos && close != text.npos) {
    int32_t tx = 0, ty = 0;
    if (open < slash && slash < close &&
        ParseInt32(Trim(text.substr(open + 1, slash - open - 1)), tx) &&
        ParseInt32(Trim(text.substr(slash + 1, close - slash - 1)), ty))
      add(tx, ty);
    const size_t start = close + 1;
    if (open < start) open = text.find('[', start);
    if (open == text.npos) break;  // no more groups: the other two need no search
    if (slash < start) slash = text.find('/', start);
    close = text.find(']', start);
  }
}

template <class TTexts>
void TMap::GatherLinks(int x, int y, const TTexts& lines, std::vector<TPortalLink>& links) {
  // Links of different locations always differ, so a repeat is sought only
  // among the links of this location; one with many groups gets a set.
  constexpr size_t kScan = 32;
  const size_t first = links.size();
  std::unordered_set<TPortalLink, TLinkHash> seen;
  auto Add = [&](int32_t tx, int32_t ty) {
    const TPortalLink link{x, y, tx, ty};
    const auto from = links.begin() + static_cast<std::ptrdiff_t>(first);
    if (links.size() - first < kScan) {
      if (std::find(from, links.end(), link) != links.end()) return;
    } else {
      if (seen.empty()) seen.insert(from, links.end());
      if (!seen.insert(link).second) return;
    }
    links.push_back(link);
  };
  for (const std::string_view text : lines) ReadLinkGroups(text, Add);
}

template void TMap::GatherLinks(int, int, const TLines&, std::vector<TPortalLink>&);
template void TMap::GatherLinks(int, int, const std::span<std::string_view>&, std::vector<TPortalLink>&);

void TMap::OrderLinks(std::vector<TPortalLink>& links) {
  // Within a column the walk went down the rows already, so a stable pass by
  // column gives the table order.
  std::vector<size_t> start(kSide + 1, 0);
  for (const TPortalLink& l : links) ++start[static_cast<size_t>(l.FromX - kMinCoord) + 1];
  for (int i = 0; i < kSide; ++i) start[i + 1] += start[i];
  std::vector<TPortalLink> sorted(links.size());
  for (const TPortalLink& l : links) sorted[start[static_cast<size_t>(l.FromX - kMinCoord)]++] = l;
  links.swap(sorted);
}

void TMap::SetGatheredLinks(std::vector<TPortalLink> links) {
  OrderLinks(links);
  links_ = std::move(links);
}

std::vector<uint64_t> TMap::PortalsInWalkOrder() const {
  std::vector<uint64_t> bits((kCells + 63) / 64, 0);
  for (int x = kMinCoord; x <= kMaxCoord; ++x) {
    const uint8_t* column = &ground_[CellIndex(x == kMaxCoord ? kMinCoord : x, kMinCoord)];
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      const int walk = WalkIdx(x, y);
      bits[walk / 64] |= uint64_t{(column[y == kMaxCoord ? 0 : y - kMinCoord] & cell::kPortal) != 0} << (walk % 64);
    }
  }
  return bits;
}

void TMap::BuildPortalLinks() {
  links_.clear();
  // The portal locations in table order (X outer, Y inner), found in the
  // order the flags lie in memory.
  std::vector<int> portals;
  for (int x = kMinCoord; x <= kMaxCoord; ++x) {
    const uint8_t* column = &ground_[CellIndex(x == kMaxCoord ? kMinCoord : x, kMinCoord)];
    for (int y = kMinCoord; y <= kMaxCoord; ++y)
      if (column[y == kMaxCoord ? 0 : y - kMinCoord] & cell::kPortal) portals.push_back(WalkIdx(x, y));
  }
  // Their lists, arrays and text lie far apart, and waiting for each in
  // turn was most of the time: each is fetched a few portals ahead, the list
  // first, then its array, then its text.
  const size_t count = portals.size();
  portals.resize(count + 12, portals.empty() ? 0 : portals.back());  // no end test below
  for (size_t k = 0; k < 12; ++k) __builtin_prefetch(&lines_[portals[k]]);
  for (size_t k = 0; k < count; ++k) {
    __builtin_prefetch(&lines_[portals[k + 12]]);
    __builtin_prefetch(lines_[portals[k + 6]].Data());
    const TLines& soon = lines_[portals[k + 3]];
    if (soon.Packed()) {
      __builtin_prefetch(static_cast<const char*>(soon.Data()) + 64);
    } else {
      for (const std::string_view text : soon) __builtin_prefetch(text.data());
    }
    const int walk = portals[k];
    GatherLinks(walk % kSide + kMinCoord, walk / kSide + kMinCoord, lines_[walk], links_);
  }
}

}  // namespace vr
