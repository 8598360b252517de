#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/TMap.h"

namespace vr {

// The state of some locations, which a step of the history or a record of
// the journal puts back into a map: the three bytes of each location, and
// the description lines of some of them. A lines entry keeps the first
// `Keep` lines a location has and puts its own after them, so that a merge,
// which only ever adds lines, costs only what it added.
class TMapPatch {
 public:
  // Coordinates are index pairs, -180..180 each.
  struct TCellState {
    int16_t X = 0, Y = 0;
    uint8_t Ground = 0, Second = 0, Third = 0;
    bool operator==(const TCellState&) const = default;
  };
  struct TLinesState {
    int16_t X = 0, Y = 0;
    uint32_t Keep = 0;   // lines of the list that stay in front
    uint32_t Count = 0;  // lines that follow them
    bool operator==(const TLinesState&) const = default;
  };

  // The state of every location that holds anything: after a clear, the
  // whole map. For a map that took the place of another without being its
  // file's (an import).
  static TMapPatch OfWholeMap(const TMap& map);

  // The bytes of the cell that the map's setters write for (x, y): any
  // integers, folded as they fold them.
  void TakeCell(const TMap& map, int x, int y);
  void AddCell(TCellState cell) { cells_.push_back(cell); }
  // The lines of (x, y), an index pair, from line `keep` on.
  void TakeLines(const TMap& map, int x, int y, uint32_t keep = 0);
  template <class TRange>
  void AddLines(int x, int y, uint32_t keep, const TRange& lines) {
    TLinesState state{static_cast<int16_t>(x), static_cast<int16_t>(y), keep, 0};
    for (const std::string_view line : lines) {
      PutLine(line);
      ++state.Count;
    }
    lists_.push_back(state);
  }

  // Puts every cell and line list into the map, in the order they were
  // added. Portal links are the caller's to rebuild.
  void ApplyTo(TMap& map) const;

  const std::vector<TCellState>& Cells() const { return cells_; }
  const std::vector<TLinesState>& LineLists() const { return lists_; }
  // Calls `visit(state, lines)` for each line list, in order.
  template <class TVisit>
  void ForEachLines(TVisit visit) const {
    size_t at = 0;
    std::vector<std::string_view> lines;
    for (const TLinesState& state : lists_) {
      lines.clear();
      for (uint32_t i = 0; i < state.Count; ++i) lines.push_back(NextLine(at));
      visit(state, lines);
    }
  }

  bool operator==(const TMapPatch&) const = default;
  // Gives back what the patch took in memory beyond what it holds.
  void ShrinkToFit();
  bool Empty() const { return cells_.empty() && lists_.empty(); }
  // What the patch takes in memory.
  size_t MemoryBytes() const;

 private:
  // Each line is stored as its length (7 bits a byte, low bits first: one
  // byte for a line shorter than 128) and then its bytes.
  void PutLine(std::string_view line);
  std::string_view NextLine(size_t& at) const;

  std::vector<TCellState> cells_;
  std::vector<TLinesState> lists_;
  std::string text_;
};

}  // namespace vr
