#include "core/rules/MapMerge.h"

#include <array>

#include "core/formats/MapFileReader.h"

namespace vr {
namespace {

// The cell bytes of every index pair, in walk order.
using TCells = std::vector<std::array<uint8_t, 3>>;

TCells CellsOf(const TMap& map) {
  TCells cells;
  cells.reserve(kCells);
  for (int y = kMinCoord; y <= kMaxCoord; ++y)
    for (int x = kMinCoord; x <= kMaxCoord; ++x)
      cells.push_back({map.GroundByte(x, y), map.SecondByte(x, y), map.ThirdByte(x, y)});
  return cells;
}

std::vector<size_t> LineCountsOf(const TMap& map) {
  std::vector<size_t> counts;
  counts.reserve(kCells);
  for (int y = kMinCoord; y <= kMaxCoord; ++y)
    for (int x = kMinCoord; x <= kMaxCoord; ++x) counts.push_back(map.Lines(x, y).size());
  return counts;
}

// Puts back every cell that was explored before the file came.
void KeepExplored(TMap& map, const TCells& before) {
  size_t i = 0;
  for (int y = kMinCoord; y <= kMaxCoord; ++y)
    for (int x = kMinCoord; x <= kMaxCoord; ++x, ++i)
      if (before[i][0] & cell::kExplored) map.SetCellBytes(x, y, before[i][0], before[i][1], before[i][2]);
}

}  // namespace

TMergeResult MergeFiles(TMap& map, const std::vector<std::string>& files, TMergeMode mode,
                        TFileSystem& fs) {
  TMergeResult result;
  const TCells cellsBefore = CellsOf(map);
  const std::vector<size_t> linesBefore = LineCountsOf(map);
  for (const std::string& file : files) {
    const TCells beforeThisFile = mode == TMergeMode::Fill ? CellsOf(map) : TCells();
    // The file the map is stays its own: the name read is not taken.
    const TLoadResult load = OverlayMapFile(map, file, fs);
    if (mode == TMergeMode::Fill) KeepExplored(map, beforeThisFile);
    result.Files += load.Recognised ? 1 : 0;
    result.Loads.push_back(load);
    if (!load.Read()) break;
  }
  // The portal flags put back count for the links too.
  if (mode == TMergeMode::Fill) map.BuildPortalLinks();

  const TCells cellsAfter = CellsOf(map);
  size_t i = 0;
  for (int y = kMinCoord; y <= kMaxCoord; ++y) {
    for (int x = kMinCoord; x <= kMaxCoord; ++x, ++i) {
      // Row and column 180 hold bytes of their own, which no location of the
      // world shows.
      if (cellsAfter[i] != cellsBefore[i] && x < kMaxCoord && y < kMaxCoord) ++result.Locations;
      result.Lines += static_cast<int>(map.Lines(x, y).size() - linesBefore[i]);
    }
  }
  return result;
}

}  // namespace vr
