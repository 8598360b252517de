/*
 * Writes a map through a TSafeWriter, starting with the "RQM\x01" head and then making two passes
 * over all coordinates. The first pass writes each explored cell as its three plane bytes. The
 * second writes each location that has lines as a two-byte head followed by the lines with their 0
 * bytes. Cells or locations with nothing to write are counted in pending_, and the count goes out
 * as one two-byte record before the next record, at kMaxRun, or at the end of a pass. SaveMapFile
 * opens, writes and commits in that order, and the first failure returns with Saved false and its
 * message.
 */
#include "core/formats/MapFileWriter.h"

#include <cstring>
#include <string_view>

#include "core/formats/MapFileLayout.h"

namespace vr {
namespace {

using mapfile::kLineBlock;
using mapfile::kMaxRun;

// For messages, (-3, 7) gives "[-3/7]".
Utf8 LocationName(int x, int y) {
  return u8"[" + U8(std::to_string(x)) + u8"/" + U8(std::to_string(y)) + u8"]";
}

class TMapFileWriter {
 public:
  explicit TMapFileWriter(const TMap& map) : map_(map) {}

  bool Write(TSafeWriter& w, Utf8& error) {
    if (!w.Put("RQM\x01", 4, error)) return false;
    pending_ = 0;
    const std::span<const uint8_t> ground = map_.GroundPlane(), second = map_.SecondPlane(),
                                   third = map_.ThirdPlane();
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        const int i = CellIndex(x, y);
        // An unexplored cell writes no bytes and only adds to the skip count.
        if (!(ground[i] & cell::kExplored)) {
          if (!Skip(w, error)) return false;
          continue;
        }
        const char cell[3] = {static_cast<char>(ground[i]), static_cast<char>(second[i]),
                              static_cast<char>(third[i])};
        if (!Flush(w, error) || !w.Put(cell, 3, error)) return false;
      }
    }
    // Flushing here keeps a skip run from spanning both passes.
    if (!Flush(w, error)) return false;
    const bool zeroBytes = map_.MayHoldZeroBytes();
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        const TLines& lines = map_.LinesAt(TMap::WalkIndex(x, y));
        if (lines.empty()) {
          if (!Skip(w, error)) return false;
          continue;
        }
        // What the format cannot hold fails the save; the file being replaced
        // stays as it was.
        const size_t n = lines.size();
        if (n > kMaxRun) {
          error = u8"Карта не сохранена: у локации " + LocationName(x, y) +
                  u8" больше 32767 строк описания";
          return false;
        }
        // The count is stored in two bytes, with the high byte offset by kLineBlock; 300 lines
        // give kLineBlock + 1, then 44.
        const char head[2] = {static_cast<char>(kLineBlock + n / 256), static_cast<char>(n % 256)};
        if (!Flush(w, error) || !w.Put(head, 2, error)) return false;
        if (lines.Packed()) {
          // Lines as a file gave them, each with its 0 byte: one piece.
          const std::string_view bytes = lines.PackedBytes();
          if (!w.Put(bytes.data(), bytes.size(), error)) return false;
          continue;
        }
        // Lines that follow each other in memory, each with the 0 byte kept
        // after it, go out as one piece.
        const char* run = nullptr;
        size_t runSize = 0;
        for (const std::string_view line : lines) {
          if (zeroBytes && std::memchr(line.data(), 0, line.size()) != nullptr) {
            error = u8"Карта не сохранена: описание локации " + LocationName(x, y) +
                    u8" содержит нулевой байт";
            return false;
          }
          // A line that starts right after the previous line's 0 byte extends the run, so "ab" at
          // p and "c" at p + 3 go out as one 5-byte Put.
          if (run != nullptr && line.data() == run + runSize) {
            runSize += line.size() + 1;
            continue;
          }
          if (run != nullptr && !w.Put(run, runSize, error)) return false;
          run = line.data();
          runSize = line.size() + 1;
        }
        // The list is not empty, so run is always set by this point.
        if (!w.Put(run, runSize, error)) return false;
      }
    }
    return Flush(w, error);
  }

 private:
  bool Skip(TSafeWriter& w, Utf8& error) {
    // Reaching kMaxRun writes the run as one full count record.
    return ++pending_ < kMaxRun || Flush(w, error);
  }
  bool Flush(TSafeWriter& w, Utf8& error) {
    if (pending_ == 0) return true;
    // The high byte comes first, so 300 skipped gives 1, then 44.
    const char rec[2] = {static_cast<char>(pending_ / 256), static_cast<char>(pending_ % 256)};
    pending_ = 0;
    return w.Put(rec, 2, error);
  }

  const TMap& map_;
  int pending_ = 0;
};

}  // namespace

TMapSaveResult SaveMapFile(const TMap& map, const std::string& name, TFileSystem& fs) {
  TMapSaveResult result;
  TMapFileWriter writer(map);
  TSafeWriter w(fs, name, TPrevious::Keep);
  if (!w.Open(result.Message) || !writer.Write(w, result.Message) || !w.Commit(result.Message))
    return result;
  result.Saved = true;
  result.MapFile = name;
  return result;
}

}  // namespace vr
