// The map file reader takes its lines in bulk, with several paths for the
// usual and the unusual records. Random files, read in pieces of random size,
// must give exactly what a plain byte-by-byte reading of the format gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fuzz/TMemoryFileSystem.h"
#include "core/map/TMap.h"

namespace vr {
namespace {

// What a version 1 file holds, read the simple way: explored cells, and for
// each list its non-empty lines without repeats, in file order.
struct TReference {
  std::vector<std::vector<uint8_t>> cells;  // walk position -> ground, second, third
  std::vector<std::vector<std::string>> lines;
  bool complete = false;
};

TReference ReadSimply(const std::string& file) {
  TReference r;
  r.cells.assign(kCells, {});
  r.lines.assign(kCells, {});
  size_t at = 4;
  auto Byte = [&](unsigned char& b) {
    if (at >= file.size()) return false;
    b = static_cast<unsigned char>(file[at++]);
    return true;
  };
  for (int pos = 0; pos < kCells;) {
    unsigned char hi, lo, third;
    if (!Byte(hi) || !Byte(lo)) return r;
    if (hi < 0x80) {
      pos += hi * 256 + lo;
      continue;
    }
    if (!Byte(third)) return r;
    r.cells[pos++] = {hi, lo, third};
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
    const std::string file = RandomFile(rng, cutOff, piece != 0 && piece < 100 ? 3 : 100);
    const TReference want = ReadSimply(file);

    TMemoryFileSystem fs;
    fs.ReadChunk = piece;
    fs.Put("r.rqm", file);
    TMap map;
    std::string name;
    const TLoadResult r = map.LoadFromFile("r.rqm", name, fs);
    EXPECT_EQ(r.message.empty(), want.complete) << reinterpret_cast<const char*>(r.message.c_str());

    int differing = 0;
    for (int pos = 0; pos < kCells && differing < 3; ++pos) {
      const int x = pos % kSide + kMinCoord, y = pos / kSide + kMinCoord;
      const TLines& got = map.Lines(x, y);
      const std::vector<std::string>& expected = want.lines[pos];
      bool same = got.size() == expected.size();
      for (size_t i = 0; same && i < expected.size(); ++i) same = got[i] == expected[i];
      const std::vector<uint8_t> cell = {map.GroundByte(x, y), map.SecondByte(x, y), map.ThirdByte(x, y)};
      const bool cellSame = want.cells[pos].empty() ? cell == std::vector<uint8_t>{0, 0, 0} : cell == want.cells[pos];
      if (!same || !cellSame) {
        ++differing;
        ADD_FAILURE() << "walk position " << pos << (same ? ": cell bytes" : ": lines");
      }
    }
    const std::vector<TPortalLink> gathered = map.PortalLinks();
    map.BuildPortalLinks();
    EXPECT_EQ(gathered, map.PortalLinks());
  }
}

}  // namespace
}  // namespace vr
