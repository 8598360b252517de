#pragma once
// Shared helpers of the fuzz targets: the invariant check and the comparisons
// of whole maps.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "core/map/TMap.h"

// A broken invariant stops the run at once, so that libFuzzer (or the replay
// driver) reports it with the input that caused it.
#define VR_CHECK(cond)                                                            \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond); \
      std::fflush(stderr);                                                        \
      __builtin_trap();                                                           \
    }                                                                             \
  } while (0)

namespace vr::fuzz {

// Every walk index pair, in the file format's order.
template <class F>
void ForEachCell(F f) {
  for (int y = kMinCoord; y <= kMaxCoord; ++y)
    for (int x = kMinCoord; x <= kMaxCoord; ++x) f(x, y);
}

inline bool IsExploredByte(uint8_t ground) { return ground & cell::kExplored; }

// One location's list as the readers promise it: no empty line and no line
// twice; `eachLine` checks what a reader adds to that. Kept out of the walk
// below, so that the walk over the empty lists stays a tight loop.
template <class F>
[[gnu::noinline]] void CheckList(const TLines& lines, F eachLine) {
  std::unordered_set<std::string_view> seen;
  for (const std::string_view line : lines) {
    VR_CHECK(!line.empty());
    VR_CHECK(seen.emplace(line).second);
    eachLine(line);
  }
}

// Every description list; returns the number of lines.
template <class F>
size_t CheckLines(const TMap& map, F eachLine) {
  size_t count = 0;
  for (int y = kMinCoord; y <= kMaxCoord; ++y) {
    for (int x = kMinCoord; x <= kMaxCoord; ++x) {
      const TLines& lines = map.Lines(x, y);
      if (lines.empty()) continue;
      CheckList(lines, eachLine);
      count += lines.size();
    }
  }
  return count;
}

inline size_t CheckLines(const TMap& map) {
  return CheckLines(map, [](std::string_view) {});
}

// The portal links as BuildPortalLinks leaves them: in table order (X outer,
// Y inner), each from a portal location of the world that has lines, and no
// link twice.
inline void CheckLinks(const TMap& map) {
  const std::vector<TPortalLink>& links = map.PortalLinks();
  auto Key = [](const TPortalLink& l) { return std::tie(l.FromX, l.FromY, l.ToX, l.ToY); };
  for (size_t i = 0; i < links.size(); ++i) {
    const TPortalLink& l = links[i];
    VR_CHECK(InWorld(l.FromX) && InWorld(l.FromY));
    VR_CHECK(map.HasPortal(l.FromX, l.FromY));
    VR_CHECK(!map.Lines(l.FromX, l.FromY).empty());
    if (i > 0)
      VR_CHECK(std::tie(links[i - 1].FromX, links[i - 1].FromY) <= std::tie(l.FromX, l.FromY));
  }
  std::vector<TPortalLink> sorted = links;
  std::sort(sorted.begin(), sorted.end(),
            [&](const TPortalLink& a, const TPortalLink& b) { return Key(a) < Key(b); });
  VR_CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

// `copy` was written from `orig` and read back into an empty map: explored
// cells and every description list must match, unexplored cells are empty.
// The lists of `orig` are checked on the way (CheckLines), to save a walk:
// every walk over the 130321 cells costs the fuzzer executions. With
// `onlyExplored`, `orig` may have no bytes in its unexplored cells either.
inline void CheckRoundTrip(const TMap& orig, const TMap& copy, bool onlyExplored) {
  std::unordered_set<std::string> seen;
  ForEachCell([&](int x, int y) {
    if (IsExploredByte(orig.GroundByte(x, y))) {
      VR_CHECK(copy.GroundByte(x, y) == orig.GroundByte(x, y));
      VR_CHECK(copy.SecondByte(x, y) == orig.SecondByte(x, y));
      VR_CHECK(copy.ThirdByte(x, y) == orig.ThirdByte(x, y));
    } else {
      if (onlyExplored)
        VR_CHECK(orig.GroundByte(x, y) == 0 && orig.SecondByte(x, y) == 0 &&
                 orig.ThirdByte(x, y) == 0);
      VR_CHECK(copy.GroundByte(x, y) == 0);
      VR_CHECK(copy.SecondByte(x, y) == 0);
      VR_CHECK(copy.ThirdByte(x, y) == 0);
    }
    const TLines& lines = orig.Lines(x, y);
    if (lines.empty()) {
      VR_CHECK(copy.Lines(x, y).empty());
      return;
    }
    VR_CHECK(copy.Lines(x, y) == lines);
    seen.clear();
    for (const std::string_view line : lines) {
      VR_CHECK(!line.empty());
      VR_CHECK(seen.emplace(line).second);
    }
  });
  // The links of the copy are those of the original whose portal cell was
  // explored (an unexplored cell keeps its portal bit only in a version-0 file).
  std::vector<TPortalLink> expected;
  for (const TPortalLink& l : orig.PortalLinks())
    if (!orig.IsUnexplored(l.FromX, l.FromY)) expected.push_back(l);
  VR_CHECK(copy.PortalLinks() == expected);
}

// Two maps with the same bytes, lines and links.
inline void CheckSame(const TMap& a, const TMap& b) {
  ForEachCell([&](int x, int y) {
    VR_CHECK(a.GroundByte(x, y) == b.GroundByte(x, y));
    VR_CHECK(a.SecondByte(x, y) == b.SecondByte(x, y));
    VR_CHECK(a.ThirdByte(x, y) == b.ThirdByte(x, y));
    VR_CHECK(a.Lines(x, y) == b.Lines(x, y));
  });
  VR_CHECK(a.PortalLinks() == b.PortalLinks());
}

// No bytes and no lines. The portal links are not looked at: Clear keeps them
// on purpose, so they belong to whatever was loaded before.
inline bool IsEmpty(const TMap& map) {
  bool empty = true;
  ForEachCell([&](int x, int y) {
    if (map.GroundByte(x, y) || map.SecondByte(x, y) || map.ThirdByte(x, y) ||
        !map.Lines(x, y).empty())
      empty = false;
  });
  return empty;
}

inline bool HasLineWithNul(const TMap& map) {
  bool found = false;
  ForEachCell([&](int x, int y) {
    for (const std::string_view line : map.Lines(x, y))
      if (line.find('\0') != line.npos) found = true;
  });
  return found;
}

}  // namespace vr::fuzz

#include "fuzz/TMemoryFileSystem.h"

namespace vr::fuzz {

// What a user does after loading a map: saves it. `a` holds what was read from
// the input, `b` is empty. The save is read back into `b` and compared; then
// `overlay` lays the same input over `b` once more, which must give `a` again
// (the cells it stores replace, its lines are already there).
template <class Overlay>
void SaveReloadOverlay(TMap& a, TMap& b, TMemoryFileSystem& fs, bool onlyExplored,
                       Overlay overlay) {
  const size_t filesBefore = fs.Files.size();
  const TMapSaveResult saved = SaveMapFile(a, "out.rqm", fs);
  if (!saved.Saved) {
    // The only map the writer refuses after a load: a description line with a
    // 0 byte, which the game import takes from a text line.
    VR_CHECK(HasLineWithNul(a));
    VR_CHECK(!saved.Message.empty());
    VR_CHECK(saved.MapFile.empty());
    VR_CHECK(fs.Files.size() == filesBefore);  // no temporary file left
    CheckLines(a);
    return;
  }
  VR_CHECK(saved.Message.empty());
  VR_CHECK(saved.MapFile == "out.rqm");
  VR_CHECK(fs.Files.size() == filesBefore + 1);
  const std::string* out = fs.Get("out.rqm");
  VR_CHECK(out != nullptr && out->size() >= 20 && out->compare(0, 4, "RQM\x01", 4) == 0);

  const TMapLoadResult loaded = OverlayMapFile(b, "out.rqm", fs);
  VR_CHECK(loaded.Opened);
  VR_CHECK(loaded.Message.empty());
  VR_CHECK(loaded.MapFile == "out.rqm");
  VR_CHECK(!loaded.Unsaved);
  CheckRoundTrip(a, b, onlyExplored);

  overlay(b);
  CheckSame(a, b);
}

}  // namespace vr::fuzz
