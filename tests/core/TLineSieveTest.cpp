/*
 * Checks that TLineSieve admits a line exactly when the plain rule in Kept would add it. It also
 * checks that the map file reader, the game text import and TMap::AddUniqueLine all leave a
 * location holding the list Kept predicts. Both tests share one table of cases, each giving the
 * lines a location holds first and the lines a file brings. The second test turns every case into
 * a binary map file and a game text file in a temporary folder, then reads each into a map over
 * the held lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "core/formats/GameImport.h"
#include "core/formats/MapFileReader.h"
#include "core/map/TLineSieve.h"
#include "core/map/TMap.h"
#include "tests/TestLines.h"

namespace vr {
namespace {

using test::TTempDir;
using test::WriteAll;

std::vector<std::string> Numbered(const char* prefix, int count, int distinct) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i % distinct));
  return lines;
}

// The rule in its plainest form: a line joins the list unless it is empty or
// already there.
std::vector<std::string> Kept(std::vector<std::string> list, const std::vector<std::string>& read) {
  // Held lines count as already there, so a held line read again is not added a second time, and
  // lines stay in the order they first appeared.
  for (const std::string& line : read)
    if (!line.empty() && std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
  return list;
}

struct SieveCase {
  const char* name;
  std::vector<std::string> held;  // the location's lines before
  std::vector<std::string> read;  // the lines a file brings
};

// The cases mix empty lines, repeats, lines sharing their first eight bytes, lines of exactly
// seven and eight bytes, and lists long enough that a repeat comes far after its first copy.
const SieveCase kCases[] = {
    {"all kept", {}, {"one", "two", "three"}},
    {"empty and repeated", {}, {"", "x", "", "x", "y"}},
    {"same first eight bytes", {}, {"abcdefghX", "abcdefghY", "abcdefghX"}},
    {"eight bytes exactly", {}, {"abcdefgh", "abcdefgh", "abcdefg", "abcdefg", "abcdefgh0"}},
    {"short lines alike", {}, {"ab", "ba", "a", "b", "ab", "ba"}},
    {"already held", {"x", "abcdefghX"}, {"abcdefghX", "x", "new", "abcdefghY"}},
    {"past the scan, repeats of early lines", {}, Numbered("line ", 40, 25)},
    {"past the scan over a held list", Numbered("line ", 20, 20), Numbered("line ", 100, 70)},
    {"a long held list", Numbered("n", 200, 200), {"n5", "n199", "n200", "", "n200"}},
};

TEST(LineSieve, KeepsWhatTheRuleKeeps) {
  for (const SieveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TLineSieve sieve(c.held);
    std::vector<std::string> list = c.held;
    for (const std::string& line : c.read) {
      const bool joins = !line.empty() && std::find(list.begin(), list.end(), line) == list.end();
      // Admits only asks: the Admit call after it must still give the same answer, and once a line
      // is admitted Admits says no to it.
      EXPECT_EQ(sieve.Admits(line), joins) << line;
      EXPECT_EQ(sieve.Admit(line), joins) << line;
      EXPECT_FALSE(sieve.Admits(line)) << line << " is held now";
      if (joins) list.push_back(line);
    }
  }
}

// The map file reader (into an empty list and over held lines), the game
// import and AddUniqueLine all keep the same lines.
TEST(LineSieve, EveryReadingPathKeepsTheSameLines) {
  TTempDir dir;
  const std::string rest = {0x7F, static_cast<char>(0xFF), 0x7F, static_cast<char>(0xFF),
                            0x7F, static_cast<char>(0xFF), 0x7D, 0x13};
  const std::string emptySection = {0x7F, static_cast<char>(0xFF), 0x7F, static_cast<char>(0xFF),
                                    0x7F, static_cast<char>(0xFF), 0x7D, 0x14};
  for (const SieveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> expected = Kept(c.held, c.read);
    const Texts want(expected.begin(), expected.end());
    const int n = static_cast<int>(c.read.size());
    // The count of lines goes in two bytes, the high one plus 0x80; for 40 lines they are 0x80 and
    // 40. Each line then follows with a zero byte after it, and rest closes the file.
    std::string file = "RQM\x01" + emptySection +
                       std::string{static_cast<char>(0x80 + n / 256), static_cast<char>(n % 256)};
    // The same lines as game text: a header naming location -180 -180, then each line after "c ".
    std::string text = "#BEGIN -180 -180\n";
    for (const std::string& line : c.read) {
      file += line + '\0';
      text += "c " + line + "\n";
    }
    WriteAll(dir / "m.rqm", file + rest);
    WriteAll(dir / "game.txt", text);

    auto map = std::make_unique<TMap>();
    map->SetLines(-180, -180, c.held);
    ASSERT_TRUE(OverlayMapFile(*map, dir / "m.rqm").Message.empty());
    EXPECT_EQ(map->Lines(-180, -180), want) << "map file";

    // Clear empties the lines, so each reading path starts again from only the held list.
    map->Clear();
    map->SetLines(-180, -180, c.held);
    ASSERT_TRUE(ImportGameMap(*map, dir / "game.txt").Message.empty());
    EXPECT_EQ(map->Lines(-180, -180), want) << "game import";

    map->Clear();
    map->SetLines(-180, -180, c.held);
    for (const std::string& line : c.read) map->AddUniqueLine(-180, -180, line);
    EXPECT_EQ(map->Lines(-180, -180), want) << "AddUniqueLine";
  }
}

}  // namespace
}  // namespace vr
