/*
 * Records location bytes and line lists of a map and writes them back into it. Cells are kept as
 * byte triples in cells_. Each list is a TLinesState in lists_, and its lines lie in text_ in the
 * same order, each after its length, so text_ is only read in list order. ApplyTo writes all cells
 * first, then the lists.
 */
#include "core/map/TMapPatch.h"

namespace vr {

TMapPatch TMapPatch::OfWholeMap(const TMap& map) {
  TMapPatch patch;
  for (int y = kMinCoord; y <= kMaxCoord; ++y) {
    for (int x = kMinCoord; x <= kMaxCoord; ++x) {
      const uint8_t g = map.GroundByte(x, y), s = map.SecondByte(x, y), t = map.ThirdByte(x, y);
      // Only locations with a nonzero byte are recorded; applying the patch leaves every other
      // location as it is.
      if (g != 0 || s != 0 || t != 0)
        patch.AddCell({static_cast<int16_t>(x), static_cast<int16_t>(y), g, s, t});
    }
  }
  for (int y = kMinCoord; y <= kMaxCoord; ++y)
    for (int x = kMinCoord; x <= kMaxCoord; ++x)
      if (!map.Lines(x, y).empty()) patch.TakeLines(map, x, y);
  return patch;
}

void TMapPatch::TakeCell(const TMap& map, int x, int y) {
  const int cx = WrapIndex(x), cy = WrapIndex(y);
  cells_.push_back({static_cast<int16_t>(cx), static_cast<int16_t>(cy), map.GroundByte(cx, cy),
                    map.SecondByte(cx, cy), map.ThirdByte(cx, cy)});
}

void TMapPatch::TakeLines(const TMap& map, int x, int y, uint32_t keep) {
  const TLines& lines = map.Lines(x, y);
  TLinesState state{static_cast<int16_t>(x), static_cast<int16_t>(y), keep, 0};
  uint32_t i = 0;
  for (const std::string_view line : lines) {
    // The first `keep` lines are not recorded: they stay in the map on ApplyTo, and Count holds
    // only the lines after them.
    if (i++ < keep) continue;
    PutLine(line);
    ++state.Count;
  }
  lists_.push_back(state);
}

void TMapPatch::PutLine(std::string_view line) {
  size_t n = line.size();
  do {
    // Length 300 gives 44|0x80 = 172, then 2. An empty line gives a single 0 byte.
    const auto low = static_cast<uint8_t>(n & 0x7F);
    n >>= 7;
    text_.push_back(static_cast<char>(n != 0 ? (low | 0x80) : low));
  } while (n != 0);
  text_.append(line);
}

std::string_view TMapPatch::NextLine(size_t& at) const {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<uint8_t>(text_[at++]);
    n |= size_t{byte & 0x7Fu} << shift;
    if (!(byte & 0x80)) break;
  }
  const std::string_view line(text_.data() + at, n);
  at += n;
  return line;
}

void TMapPatch::ApplyTo(TMap& map) const {
  for (const TCellState& c : cells_) map.SetCellBytes(c.X, c.Y, c.Ground, c.Second, c.Third);
  ForEachLines([&map](const TLinesState& state, const std::vector<std::string_view>& lines) {
    // Later entries for the same location overwrite earlier ones, so the order of adding matters.
    map.KeepLines(state.X, state.Y, state.Keep);
    for (const std::string_view line : lines) map.AddLine(state.X, state.Y, line);
  });
}

void TMapPatch::ShrinkToFit() {
  cells_.shrink_to_fit();
  lists_.shrink_to_fit();
  text_.shrink_to_fit();
}

size_t TMapPatch::MemoryBytes() const {
  return sizeof *this + cells_.capacity() * sizeof(TCellState) +
         lists_.capacity() * sizeof(TLinesState) + text_.capacity();
}

}  // namespace vr
