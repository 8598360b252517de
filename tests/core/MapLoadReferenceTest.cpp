// The map file reader takes its lines in bulk, with several paths for the
// usual and the unusual records. Random files, read in pieces of random size,
// must give exactly what a plain byte-by-byte reading of the format gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "fuzz/TMemoryFileSystem.h"
#include "core/formats/MapFileReader.h"
#include "core/map/TMap.h"

namespace vr {
namespace {

// What a version 1 file makes of a map, read the simple way: explored cells,
// and for each list its non-empty lines without repeats, in file order. A
// file that ends early keeps what was read, up to the byte.
struct TReference {
  std::vector<std::array<uint8_t, 3>> cells =
      std::vector<std::array<uint8_t, 3>>(kCells);  // walk position -> ground, second, third
  std::vector<std::vector<std::string>> lines = std::vector<std::vector<std::string>>(kCells);
  bool complete = false;
};

// Reads `file` over the map `r` holds.
TReference ReadSimply(const std::string& file, TReference r = {}) {
  r.complete = false;
  if (file.size() < 4) return r;
  size_t at = 4;
  auto Byte = [&](unsigned char& b) {
    if (at >= file.size()) return false;
    b = static_cast<unsigned char>(file[at++]);
    return true;
  };
  for (int pos = 0; pos < kCells;) {
    unsigned char hi;
    if (!Byte(hi)) return r;
    if (hi < 0x80) {
      unsigned char lo;
      if (!Byte(lo)) return r;
      pos += hi * 256 + lo;
      continue;
    }
    std::array<uint8_t, 3>& cell = r.cells[pos++];
    cell[0] = hi;
    if (!Byte(cell[1]) || !Byte(cell[2])) return r;
  }
  for (int pos = 0; pos < kCells;) {
    unsigned char hi, lo;
    if (!Byte(hi) || !Byte(lo)) return r;
    if (hi < 0x80) {
      pos += hi * 256 + lo;
      continue;
    }
    const int n = (hi - 0x80) * 256 + lo;
    for (int k = 0; k < n; ++k) {
      const size_t end = file.find('\0', at);
      if (end == std::string::npos) return r;
      const std::string line = file.substr(at, end - at);
      at = end + 1;
      std::vector<std::string>& list = r.lines[pos];
      if (!line.empty() && std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
    }
    ++pos;
  }
  r.complete = true;
  return r;
}

// The map's cells and lists against the reference, the first few
// differences reported; and its links against a rebuild of them.
::testing::AssertionResult SameAsReference(TMap& map, const TReference& want) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  int differing = 0;
  for (int pos = 0; pos < kCells && differing < 3; ++pos) {
    const int x = pos % kSide + kMinCoord, y = pos / kSide + kMinCoord;
    const TLines& got = map.Lines(x, y);
    const std::vector<std::string>& expected = want.lines[pos];
    bool same = got.size() == expected.size();
    for (size_t i = 0; same && i < expected.size(); ++i) same = got[i] == expected[i];
    const std::array<uint8_t, 3> cell = {map.GroundByte(x, y), map.SecondByte(x, y), map.ThirdByte(x, y)};
    if (!same || cell != want.cells[pos]) {
      if (differing++ == 0) result = ::testing::AssertionFailure();
      result << "walk position " << pos << (same ? ": cell bytes; " : ": lines; ");
    }
  }
  const std::vector<TPortalLink> links = map.PortalLinks();
  map.BuildPortalLinks();
  if (links != map.PortalLinks()) {
    if (differing == 0) result = ::testing::AssertionFailure();
    result << "links differ from a rebuild";
  }
  return result;
}

std::string Record(int value) {
  return std::string{static_cast<char>(value / 256), static_cast<char>(value % 256)};
}

// A file with every kind of record: long and short skips (whose bytes are
// often 0 bytes), explored cells, portals, and blocks of lines that are empty,
// repeated, short, alike in their first eight bytes, long, or many.
std::string RandomFile(std::mt19937& rng, bool cutOff, int maxDensity) {
  auto Chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  std::string file("RQM\x01", 4);
  auto Walk = [&](auto record) {
    int pending = 0;
    for (int pos = 0; pos < kCells; ++pos) {
      if (!record(pos, /*probe=*/true)) {
        if (++pending == 32767) {
          file += Record(pending);
          pending = 0;
        }
        continue;
      }
      if (pending) file += Record(pending);
      pending = 0;
      record(pos, /*probe=*/false);
    }
    if (pending) file += Record(pending);
  };
  const int density = static_cast<int>(rng() % maxDensity);
  std::vector<bool> explored(kCells);
  for (int pos = 0; pos < kCells; ++pos) explored[pos] = Chance(density);
  Walk([&](int pos, bool probe) {
    if (probe) return static_cast<bool>(explored[pos]);
    const auto portal = static_cast<char>(Chance(30) ? 0x04 : 0);
    file += std::string{static_cast<char>(0x80 | portal | (rng() % 4)), static_cast<char>(rng()),
                        static_cast<char>(rng())};
    return true;
  });
  const std::vector<std::string> words = {"", "a", "ab", "abcdefg", "abcdefgh", "abcdefghX",
                                          "abcdefghY", "teleport [3/-4]", "[1/2][2/1]"};
  std::vector<bool> described(kCells);
  for (int pos = 0; pos < kCells; ++pos) described[pos] = Chance(density / 2 + 1);
  Walk([&](int pos, bool probe) {
    if (probe) return static_cast<bool>(described[pos]);
    const int n = Chance(3) ? static_cast<int>(rng() % 300) : static_cast<int>(rng() % 6);
    file += Record(0x8000 + n);
    for (int k = 0; k < n; ++k) {
      std::string line;
      if (Chance(60)) {
        line = "Location " + std::to_string(pos) + " note " + std::to_string(k) + " [" +
               std::to_string(static_cast<int>(rng() % 400) - 200) + "/7]";
      } else if (Chance(5)) {
        line = std::string(rng() % 300 + 64, static_cast<char>('a' + rng() % 26));
      } else {
        line = words[rng() % words.size()];
      }
      file += line + '\0';
    }
    return true;
  });
  if (cutOff) file.resize(rng() % file.size());
  return file;
}

TEST(MapLoadReferenceTest, RandomFilesGiveWhatThePlainReadingGives) {
  std::mt19937 rng(20261212);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool cutOff = round % 4 == 3;
    static const size_t kPieces[] = {0, 1, 7, 61, 4096, 65535, 100000};
    const size_t piece = kPieces[round % 7];
    // Reading a byte at a time is slow: small maps for small pieces.
    const int maxDensity = piece != 0 && piece < 100 ? 3 : 100;
    const std::string file = RandomFile(rng, cutOff, maxDensity);
    // Every third round reads over a map that already has cells, lines and
    // portals, where the links come from a walk over the whole map.
    const bool overMap = round % 3 == 2;
    const std::string first = overMap ? RandomFile(rng, false, maxDensity) : std::string();
    const TReference want = ReadSimply(file, overMap ? ReadSimply(first) : TReference());

    TMemoryFileSystem fs;
    fs.ReadChunk = piece;
    fs.Put("first.rqm", first);
    fs.Put("r.rqm", file);
    TMap map;
    if (overMap) {
      ASSERT_TRUE(OverlayMapFile(map, "first.rqm", fs).Message.empty());
    }
    const TLoadResult r = OverlayMapFile(map, "r.rqm", fs);
    EXPECT_EQ(r.Message.empty(), want.complete) << reinterpret_cast<const char*>(r.Message.c_str());
    EXPECT_TRUE(SameAsReference(map, want));
  }
}

// Runs of 0 bytes, as a power cut leaves them, are skip records of count 0;
// an odd run pairs its last 0 byte with the byte after it. Long lines cross
// many reads. Both in each section, read in pieces of several sizes.
TEST(MapLoadReferenceTest, ZeroRunsAndLongLinesGiveWhatThePlainReadingGives) {
  const std::string v1("RQM\x01", 4), toEnd = Record(32767) + Record(32767) + Record(32767) +
                                                  Record(32767);
  // Not a whole number of reads: a run ends inside one.
  const std::string zeros((size_t{2} << 20) + 1000, '\0'), one(1, '\0');
  const std::string cell = "\x84\x01\x02";  // a portal
  const std::string longLine = "to [7/8] " + std::string(size_t{1} << 20, 'x');
  const std::string other(300000, 'y');
  std::string manyLines = Record(0x8000 + 40);  // more than a small block
  for (int k = 0; k < 40; ++k) manyLines += (k % 3 == 0 ? longLine : std::to_string(k % 7)) + '\0';
  const std::string cells = v1 + Record(105) + cell + toEnd;
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"an even run in the cell section", v1 + zeros + Record(105) + cell + toEnd + toEnd},
      {"an odd run in the cell section, its last 0 byte a skip's first",
       v1 + zeros + one + "\x69" + cell + toEnd + toEnd},
      {"the cell section padded to the end", v1 + Record(105) + cell + zeros},
      {"the cell section padded with an odd run", v1 + Record(105) + cell + zeros + one},
      {"an odd run in the descriptions",
       cells + zeros + one + "\x69" + Record(0x8001) + "to [1/2]" + one + toEnd},
      {"the descriptions padded after a line",
       cells + Record(105) + Record(0x8001) + "a" + one + zeros},
      {"long lines, repeated, in a small block",
       cells + Record(105) + Record(0x8003) + longLine + one + longLine + one + other + one + toEnd},
      {"long lines, repeated, in a large block", cells + Record(105) + manyLines + toEnd},
      {"a long line padded where it would end",
       cells + Record(105) + Record(0x8002) + longLine + zeros + toEnd},
      {"a long line cut off", cells + Record(105) + Record(0x8002) + other + one + longLine},
  };
  for (const Case& c : cases) {
    const TReference want = ReadSimply(c.file);
    for (const size_t piece : {size_t{0}, size_t{61}, size_t{4096}, size_t{65535}}) {
      SCOPED_TRACE(std::string(c.name) + ", read in pieces of " + std::to_string(piece));
      TMemoryFileSystem fs;
      fs.ReadChunk = piece;
      fs.Put("z.rqm", c.file);
      TMap map;
      const TLoadResult r = OverlayMapFile(map, "z.rqm", fs);
      EXPECT_EQ(r.Message.empty(), want.complete) << reinterpret_cast<const char*>(r.Message.c_str());
      EXPECT_TRUE(SameAsReference(map, want));
    }
  }
}

// Files that end before their format is known, or inside a cell record, read
// into an empty map and over a map with a described portal whose links were
// not built yet.
TEST(MapLoadReferenceTest, CutOffFilesKeepWhatWasRead) {
  const std::string v1("RQM\x01", 4);
  const std::string toSecondRow = Record(361);
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"no byte", ""},
      {"one byte of the magic", "R"},
      {"two bytes of the magic", "RQ"},
      {"the magic without the version", "RQM"},
      {"a game text file's first bytes", "#BE"},
      {"three unknown bytes", "XYZ"},
      {"one byte of a skip record", v1 + "\x01"},
      {"the first cell's ground byte", v1 + "\x85"},
      {"the first cell's ground and second byte", v1 + "\xC6\x3F"},
      {"a cell's ground byte after a skip", v1 + toSecondRow + "\x81"},
      {"the described portal's ground byte", v1 + Record(4) + "\x80"},
      {"the ground and second byte after a whole cell", v1 + "\x81\x01\x02\x82\x43"},
  };
  const int portal = 4;  // walk position of -176/-180
  for (const bool overPortal : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (overPortal ? ", over a portal" : ", into an empty map"));
      TMap map;
      TReference base;
      if (overPortal) {
        map.SetUnexplored(-176, -180, false);
        map.SetPortal(-176, -180, true);
        map.AddLine(-176, -180, "to [1/2]");
        base.cells[portal][0] = map.GroundByte(-176, -180);
        base.lines[portal] = {"to [1/2]"};
      }
      TMemoryFileSystem fs;
      fs.Put("cut.rqm", c.file);
      const TMapLoadResult r = OverlayMapFile(map, "cut.rqm", fs);
      EXPECT_TRUE(r.Opened);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Message.c_str())), "Read beyond end of file \"cut.rqm\"");
      EXPECT_EQ(r.MapFile, "cut.rqm");
      const TReference want = ReadSimply(c.file, base);
      EXPECT_FALSE(want.complete);
      EXPECT_TRUE(SameAsReference(map, want));
    }
  }
}

}  // namespace
}  // namespace vr
