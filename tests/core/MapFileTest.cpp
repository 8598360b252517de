#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "TestFiles.h"
#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "core/map/TMap.h"
#include "tests/TestLines.h"
#include "tests/TestText.h"

namespace vr {
namespace {

using test::ReadAll;
using test::TTempDir;
using test::WriteAll;

std::string Raw(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// Each names its file, so that the user of a merge of many files knows which
// one ended early.
std::string Eof(const std::string& path) { return "Read beyond end of file \"" + path + "\""; }

const std::string kEmptySection = Raw({0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7D, 0x14});

class MapFileTest : public ::testing::Test {
 protected:
  // A small map that uses every part of the format.
  void Fill(TMap& m) {
    m.SetUnexplored(-180, -180, false);  // the very first cell of the walk
    m.SetTerrain(-180, -180, 1);
    m.SetUnexplored(10, -20, false);
    m.SetRoad(10, -20, true);
    m.SetPortal(10, -20, true);
    m.SetTerrain(10, -20, 2);
    m.SetMark(10, -20, 1);
    m.SetRadiation(10, -20, 33);
    m.SetDanger(10, -20, 12);
    m.SetMonsters(10, -20, 5);
    m.SetLines(10, -20, {"портал [1/2]", "second"});
    m.SetLines(-5, 7, {"unexplored but described"});
    m.SetLines(180, 180, {"the last cell of the walk"});
  }

  TTempDir dir;
  std::unique_ptr<TMap> map = std::make_unique<TMap>();
};

TEST_F(MapFileTest, EmptyMapIsTwentyBytes) {
  const TMapSaveResult r = SaveMapFile(*map, dir / "e.rqm");
  ASSERT_TRUE(r.Saved) << Bytes(r.Message);
  EXPECT_EQ(ReadAll(dir / "e.rqm"), "RQM\x01" + kEmptySection + kEmptySection);
  EXPECT_EQ(r.MapFile, dir / "e.rqm");
}

TEST_F(MapFileTest, SingleCellExample) {
  map->SetUnexplored(-180, -179, false);
  map->SetTerrain(-180, -179, 3);
  map->SetDanger(-180, -179, 2);
  ASSERT_TRUE(SaveMapFile(*map, dir / "one.rqm").Saved);
  const std::string expected = "RQM\x01" + Raw({0x01, 0x69, 0x83, 0x00, 0x20, 0x7F, 0xFF, 0x7F,
                                                  0xFF, 0x7F, 0xFF, 0x7B, 0xAA}) +
                               kEmptySection;
  EXPECT_EQ(ReadAll(dir / "one.rqm"), expected);
}

TEST_F(MapFileTest, LineBlockLayout) {
  map->SetLines(-180, -180, {"ab", "c"});
  ASSERT_TRUE(SaveMapFile(*map, dir / "l.rqm").Saved);
  const std::string file = ReadAll(dir / "l.rqm");
  const std::string desc = file.substr(4 + kEmptySection.size());
  EXPECT_EQ(desc.substr(0, 9), Raw({0x80, 0x02, 'a', 'b', 0, 'c', 0, 0x7F, 0xFF}));
  EXPECT_EQ(desc.substr(desc.size() - 2), Raw({0x7D, 0x13}));
}

TEST_F(MapFileTest, RoundTripKeepsEveryByteAndLine) {
  Fill(*map);
  ASSERT_TRUE(SaveMapFile(*map, dir / "m.rqm").Saved);
  auto back = std::make_unique<TMap>();
  const TMapLoadResult r = OverlayMapFile(*back, dir / "m.rqm");
  EXPECT_TRUE(r.Opened);
  EXPECT_TRUE(r.Message.empty()) << Bytes(r.Message);
  for (int x = -180; x <= 180; ++x) {
    for (int y = -180; y <= 180; ++y) {
      ASSERT_EQ(back->GroundByte(x, y), map->GroundByte(x, y)) << x << "/" << y;
      ASSERT_EQ(back->SecondByte(x, y), map->SecondByte(x, y));
      ASSERT_EQ(back->ThirdByte(x, y), map->ThirdByte(x, y));
      ASSERT_EQ(back->Lines(x, y), map->Lines(x, y));
    }
  }
  EXPECT_EQ(r.MapFile, dir / "m.rqm");
  EXPECT_FALSE(r.Unsaved);
  ASSERT_EQ(back->PortalLinks().size(), 1u);
  EXPECT_EQ(back->PortalLinks()[0], (TPortalLink{10, -20, 1, 2}));
  // Saving what was read gives the same file.
  ASSERT_TRUE(SaveMapFile(*back, dir / "m2.rqm").Saved);
  EXPECT_EQ(ReadAll(dir / "m2.rqm"), ReadAll(dir / "m.rqm"));
}

TEST_F(MapFileTest, LoadOverlaysAndNeverDuplicatesLines) {
  Fill(*map);
  ASSERT_TRUE(SaveMapFile(*map, dir / "m.rqm").Saved);
  auto target = std::make_unique<TMap>();
  target->SetUnexplored(0, 0, false);  // skipped by the file: kept
  target->SetTerrain(0, 0, 3);
  target->SetUnexplored(10, -20, false);  // stored by the file: replaced
  target->SetMine(10, -20, true);
  target->SetLines(10, -20, {"mine", "second"});
  OverlayMapFile(*target, dir / "m.rqm");
  const TMapLoadResult again = OverlayMapFile(*target, dir / "m.rqm");
  EXPECT_EQ(target->GetTerrain(0, 0), 3u);
  EXPECT_FALSE(target->HasMine(10, -20));
  EXPECT_EQ(target->GroundByte(10, -20), map->GroundByte(10, -20));
  EXPECT_EQ(target->Lines(10, -20), (Texts{"mine", "second", "портал [1/2]"}));
  EXPECT_FALSE(again.Unsaved);
}

// The lines of a load are read in pieces of memory that later loads and edits
// must never reuse while the lines live. With long lines they cross those
// pieces, one is larger than any of them; a small map fits in one piece,
// together with its full cell section.
TEST_F(MapFileTest, LoadedLinesSurviveLaterLoadsEditsAndAClear) {
  for (const bool longLines : {true, false}) {
    SCOPED_TRACE(longLines ? "long lines" : "short lines");
    const int count = longLines ? 3000 : 40;
    auto LineAt = [&](int i) {
      const size_t length =
          !longLines ? 5 : i == 7 ? (size_t{3} << 20) : i % 50 == 0 ? 200000 : 1000 + i % 37;
      return std::string(length, static_cast<char>('a' + i % 26)) + std::to_string(i);
    };
    auto At = [](int i) { return std::pair{i % 300 - 150, i / 300}; };
    auto original = std::make_unique<TMap>(), other = std::make_unique<TMap>();
    for (int x = kMinCoord; x < kMaxCoord; ++x)
      for (int y = kMinCoord; y < kMaxCoord; ++y) original->SetUnexplored(x, y, false);
    for (int i = 0; i < count; ++i) {
      original->AddLine(At(i).first, At(i).second, LineAt(i));
      other->AddLine(At(i).first, At(i).second, "other " + LineAt(i + 1));
    }
    ASSERT_TRUE(SaveMapFile(*original, dir / "first.rqm").Saved);
    ASSERT_TRUE(SaveMapFile(*other, dir / "other.rqm").Saved);

    auto SameAsOriginal = [&](size_t extra) {
      for (int i = 0; i < count; ++i) {
        const TLines& lines = map->Lines(At(i).first, At(i).second);
        if (lines.size() != 1 + extra || lines[0] != LineAt(i))
          return ::testing::AssertionFailure() << "line " << i;
      }
      return ::testing::AssertionSuccess();
    };
    map->Clear();
    ASSERT_TRUE(OverlayMapFile(*map, dir / "first.rqm").Message.empty());
    EXPECT_TRUE(SameAsOriginal(0));
    ASSERT_TRUE(OverlayMapFile(*map, dir / "other.rqm").Message.empty());
    map->AddLine(170, -170, "typed");
    EXPECT_TRUE(SameAsOriginal(1));
    EXPECT_EQ(map->Lines(At(count - 1).first, At(count - 1).second)[1], "other " + LineAt(count));
    map->Clear();
    ASSERT_TRUE(OverlayMapFile(*map, dir / "first.rqm").Message.empty());
    EXPECT_TRUE(SameAsOriginal(0));
  }
}

TEST_F(MapFileTest, RepeatedAndEmptyLinesInOneBlockAreDropped) {
  std::string file = "RQM\x01" + kEmptySection + Raw({0x80, 0x04}) + std::string("a\0b\0\0a\0", 7) +
                     Raw({0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7D, 0x13});
  WriteAll(dir / "d.rqm", file);
  EXPECT_TRUE(OverlayMapFile(*map, dir / "d.rqm").Message.empty());
  EXPECT_EQ(map->Lines(-180, -180), (Texts{"a", "b"}));
}

// One block for the first location of the walk, and the list it must give.
// A list read from a file is kept in a different form until it is edited, so
// each is edited afterwards too.
struct BlockCase {
  const char* name;
  std::vector<std::string> block;
  std::vector<std::string> expected;
};

TEST_F(MapFileTest, BlocksGiveListsThatCanBeEdited) {
  std::vector<std::string> seventeen;
  for (int i = 0; i < 17; ++i) seventeen.push_back("line " + std::to_string(i));
  const BlockCase cases[] = {
      {"all kept", {"one", "two", "three"}, {"one", "two", "three"}},
      {"same first eight bytes", {"abcdefghX", "abcdefghY", "abcdefghX"}, {"abcdefghX", "abcdefghY"}},
      {"eight bytes exactly", {"abcdefgh", "abcdefgh", "abcdefg"}, {"abcdefgh", "abcdefg"}},
      {"empty and repeated in between", {"", "x", "", "x", "y"}, {"x", "y"}},
      {"only empty lines", {"", ""}, {}},
      {"more than a small block", seventeen, seventeen},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = "RQM\x01" + kEmptySection + Raw({0x80, static_cast<int>(c.block.size())});
    for (const std::string& line : c.block) file += line + '\0';
    file += Raw({0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7D, 0x13});
    WriteAll(dir / "b.rqm", file);
    map->Clear();
    ASSERT_TRUE(OverlayMapFile(*map, dir / "b.rqm").Message.empty());
    const TLines& lines = map->Lines(-180, -180);
    EXPECT_EQ(lines, Texts(c.expected.begin(), c.expected.end()));
    if (!c.expected.empty()) {
      EXPECT_EQ(lines.back(), c.expected.back());
      EXPECT_EQ(lines[c.expected.size() / 2], c.expected[c.expected.size() / 2]);
      EXPECT_FALSE(map->AddUniqueLine(-180, -180, c.expected.front()));
    }
    std::vector<std::string> grown = c.expected;
    for (const char* more : {"added", "and more", "still more", "the fourth", "the fifth"}) {
      EXPECT_TRUE(map->AddUniqueLine(-180, -180, more));
      grown.push_back(more);
    }
    EXPECT_EQ(lines, Texts(grown.begin(), grown.end()));
    // Saved and read back: the same list.
    ASSERT_TRUE(SaveMapFile(*map, dir / "b2.rqm").Saved);
    auto back = std::make_unique<TMap>();
    ASSERT_TRUE(OverlayMapFile(*back, dir / "b2.rqm").Message.empty());
    EXPECT_EQ(back->Lines(-180, -180), lines);
    back->SetLines(-180, -180, {"only"});
    EXPECT_EQ(back->Lines(-180, -180), (Texts{"only"}));
    back->ClearLines(-180, -180);
    EXPECT_TRUE(back->Lines(-180, -180).empty());
  }
}

// A load into an empty map reads the links as it goes; they must be the
// table a walk over the loaded map gives, in the same order.
TEST_F(MapFileTest, LinksReadWhileLoadingAreTheTableOfTheMap) {
  const std::pair<int, int> portals[] = {{5, -3}, {-7, 9}, {5, -10}, {180, 180}, {-180, -180},
                                         {180, 0}, {0, 180}, {-2, -2}};
  for (const auto& [x, y] : portals) {
    map->SetUnexplored(x, y, false);
    map->SetPortal(x, y, true);
    map->SetLines(x, y, {"to [" + std::to_string(x) + "/1]", "and [2/" + std::to_string(y) + "] [2/" +
                                                                  std::to_string(y) + "]"});
  }
  map->SetLines(3, 3, {"no portal here [1/1]"});
  std::string many;
  for (int i = 0; i < 50; ++i) many += "[" + std::to_string(i % 40) + "/7]";
  map->AddLine(-2, -2, many);
  map->BuildPortalLinks();
  ASSERT_TRUE(SaveMapFile(*map, dir / "links.rqm").Saved);

  auto loaded = std::make_unique<TMap>();
  ASSERT_TRUE(OverlayMapFile(*loaded, dir / "links.rqm").Message.empty());
  const std::vector<TPortalLink> gathered = loaded->PortalLinks();
  loaded->BuildPortalLinks();
  EXPECT_EQ(gathered, loaded->PortalLinks());
  EXPECT_EQ(gathered, map->PortalLinks());
  EXPECT_EQ(gathered.size(), 8u * 2 + 40);
}

TEST_F(MapFileTest, BigBlockOfDuplicatesIsDeduplicated) {
  std::string file = "RQM\x01" + kEmptySection + Raw({0x80 + 0x27, 0x10});  // 10000 lines
  for (int i = 0; i < 10000; ++i) file += std::to_string(i % 100) + '\0';
  file += Raw({0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7D, 0x13});
  WriteAll(dir / "big.rqm", file);
  map->SetLines(-180, -180, {"5"});
  EXPECT_TRUE(OverlayMapFile(*map, dir / "big.rqm").Message.empty());
  ASSERT_EQ(map->Lines(-180, -180).size(), 100u);
  EXPECT_EQ(map->Lines(-180, -180)[0], "5");
  EXPECT_EQ(map->Lines(-180, -180)[1], "0");
}

TEST_F(MapFileTest, Version0LoadsAllCellsAndNoDescriptions) {
  std::string file = std::string("RQM\0", 4);
  for (int i = 0; i < kCells; ++i) file += Raw({i == 361 ? 0x81 : 0x00, 0x05, 0x70});
  WriteAll(dir / "v0.rqm", file);
  map->SetUnexplored(100, 100, false);
  map->SetLines(1, 1, {"kept"});
  const TMapLoadResult r = OverlayMapFile(*map, dir / "v0.rqm");
  EXPECT_TRUE(r.Message.empty());
  EXPECT_TRUE(map->IsUnexplored(100, 100)) << "version 0 replaces every cell";
  EXPECT_FALSE(map->IsUnexplored(-180, -179));
  EXPECT_EQ(map->GetTerrain(-180, -179), 1u);
  EXPECT_EQ(map->GetRadiation(5, 5), 5u);
  EXPECT_EQ(map->GetDanger(5, 5), 7u);
  EXPECT_EQ(map->Lines(1, 1), (Texts{"kept"}));
  EXPECT_EQ(r.MapFile, dir / "v0.rqm");
}

TEST_F(MapFileTest, Version0CutInsideARecordKeepsItsBytes) {
  // The second record of the walk, -179/-180, ends after its second byte.
  WriteAll(dir / "v0.rqm", std::string("RQM\0", 4) + Raw({0x00, 0x00, 0x00, 0x83, 0x05}));
  map->SetDanger(-179, -180, 9);
  EXPECT_EQ(Bytes(OverlayMapFile(*map, dir / "v0.rqm").Message), Eof(dir / "v0.rqm"));
  EXPECT_EQ(map->GroundByte(-179, -180), 0x83);
  EXPECT_EQ(map->SecondByte(-179, -180), 0x05);
  EXPECT_EQ(map->GetDanger(-179, -180), 9u) << "the third byte was never read";
}

TEST_F(MapFileTest, FileCutOffKeepsWhatWasRead) {
  Fill(*map);
  ASSERT_TRUE(SaveMapFile(*map, dir / "m.rqm").Saved);
  const std::string whole = ReadAll(dir / "m.rqm");
  const size_t firstLine = whole.find("портал");  // the walk meets 10/-20 first
  const size_t secondLine = whole.find("second");
  ASSERT_NE(firstLine, std::string::npos);
  struct Cut {
    const char* name;
    size_t length;
    bool firstCell, portalCell;
    size_t portalLines;
    bool lastCellLines;
  };
  const Cut cuts[] = {
      {"inside the magic", 2, false, false, 0, false},
      {"before the version", 3, false, false, 0, false},
      {"after the first cell's ground byte", 5, true, false, 0, false},
      {"after its second byte", 6, true, false, 0, false},
      {"after the first cell record", 7, true, false, 0, false},
      {"inside a skip record", 8, true, false, 0, false},
      {"inside a line block's first line", firstLine + 3, true, true, 0, false},
      {"inside its second line", secondLine + 3, true, true, 1, false},
      {"inside a skip record of the description section", secondLine + 8, true, true, 2, false},
      {"inside the last line", whole.size() - 1, true, true, 2, false},
  };
  for (const Cut& c : cuts) {
    WriteAll(dir / "cut.rqm", whole.substr(0, c.length));
    auto m = std::make_unique<TMap>();
    const TMapLoadResult r = OverlayMapFile(*m, dir / "cut.rqm");
    EXPECT_TRUE(r.Opened) << c.name;
    EXPECT_EQ(Bytes(r.Message), Eof(dir / "cut.rqm")) << c.name;
    EXPECT_EQ(r.MapFile, dir / "cut.rqm") << c.name;
    EXPECT_EQ(!m->IsUnexplored(-180, -180), c.firstCell) << c.name;
    EXPECT_EQ(!m->IsUnexplored(10, -20), c.portalCell) << c.name;
    EXPECT_EQ(m->Lines(10, -20).size(), c.portalLines) << c.name;
    EXPECT_EQ(m->Lines(180, 180).size(), c.lastCellLines ? 1u : 0u) << c.name;
    EXPECT_EQ(m->PortalLinks().size(), c.portalLines > 0 ? 1u : 0u) << c.name;
  }
}

TEST_F(MapFileTest, ZeroAndOverlongSkipCountsAreHarmless) {
  // A zero count advances nothing; a count beyond the walk ends the section.
  const std::string file = "RQM\x01" + Raw({0x00, 0x00, 0x81, 0x01, 0x02, 0x7F, 0xFF, 0x7F, 0xFF,
                                             0x7F, 0xFF, 0x7F, 0xFF}) +
                           Raw({0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF});
  WriteAll(dir / "z.rqm", file);
  EXPECT_TRUE(OverlayMapFile(*map, dir / "z.rqm").Message.empty());
  EXPECT_EQ(map->GroundByte(-180, -180), 0x81);
  EXPECT_EQ(map->ThirdByte(-180, -180), 0x02);
}

// A power cut often leaves a file padded with 0 bytes to its end: skip
// records of count 0, which advance nothing, so the section never ends. The
// file ends early like any other, and what it held is kept; memory is taken
// for the lines kept, not for the padding read.
TEST_F(MapFileTest, ZeroPaddedFileEndsEarlyAndKeepsWhatItHeld) {
  Fill(*map);
  ASSERT_TRUE(SaveMapFile(*map, dir / "m.rqm").Saved);
  const std::string whole = ReadAll(dir / "m.rqm");
  for (const auto& [x, y] : {std::pair{10, -20}, {-5, 7}, {180, 180}}) map->ClearLines(x, y);
  ASSERT_TRUE(SaveMapFile(*map, dir / "cells.rqm").Saved);
  const size_t descriptions = ReadAll(dir / "cells.rqm").size() - kEmptySection.size();
  const size_t afterSecondCell = whole.find("unexplored but described") + 25;
  const size_t insideSecond = whole.find("second") + 3;
  const std::string padding(size_t{3} << 20, '\0');
  struct Case {
    std::string name;
    std::string file;
    bool cells;                // the cell section was read whole
    Texts portalLines;         // at 10/-20
    size_t describedLines;     // at -5/7
    size_t maxTextBytes;       // what the map may hold for the lines kept
  };
  const Case cases[] = {
      {"in place of the cell section", "RQM\x01" + padding, false, {}, 0, 0},
      {"after the first cell", whole.substr(0, 7) + padding, false, {}, 0, 0},
      {"in place of the descriptions", whole.substr(0, descriptions) + padding, true, {}, 0, 0},
      {"after the second described location", whole.substr(0, afterSecondCell) + padding, true,
       {"портал [1/2]", "second"}, 1, afterSecondCell - descriptions},
      // The first 0 byte ends the line it cuts; the next ones are empty lines.
      {"inside a line", whole.substr(0, insideSecond) + padding, true, {"портал [1/2]", "sec"}, 0,
       insideSecond + 1 - descriptions},
  };
  for (const Case& c : cases) {
    for (const size_t piece : {size_t{0}, size_t{4093}}) {
      SCOPED_TRACE(c.name + ", read in pieces of " + std::to_string(piece));
      WriteAll(dir / "padded.rqm", c.file);
      auto m = std::make_unique<TMap>();
      test::TFaultyFileSystem fs;
      fs.FailRead(0, piece);
      const TMapLoadResult r = OverlayMapFile(*m, dir / "padded.rqm", fs);
      EXPECT_EQ(Bytes(r.Message), Eof(dir / "padded.rqm"));
      EXPECT_FALSE(r.ReadFailed);
      EXPECT_EQ(r.MapFile, dir / "padded.rqm");
      EXPECT_EQ(m->IsUnexplored(-180, -180), c.name == "in place of the cell section");
      EXPECT_EQ(m->IsUnexplored(10, -20), !c.cells);
      EXPECT_EQ(m->Lines(10, -20), c.portalLines);
      EXPECT_EQ(m->Lines(-5, 7).size(), c.describedLines);
      EXPECT_TRUE(m->Lines(180, 180).empty());
      EXPECT_EQ(m->PortalLinks().size(), c.portalLines.empty() ? 0u : 1u);
      EXPECT_LE(m->TextBytesInUse(), c.maxTextBytes);
    }
  }
}

// A line is found however many reads it crosses, and takes about its own
// size in memory, not a multiple of it.
TEST_F(MapFileTest, LongLinesAreReadWholeInAboutTheirOwnMemory) {
  const std::string a(size_t{3} << 20, 'a'), b((size_t{2} << 20) + 7, 'b');
  const std::string portal = "to [4/5] " + std::string(size_t{1} << 20, 'p');
  struct Case {
    std::string name;
    std::vector<std::pair<int, std::vector<std::string>>> lines;  // x at y = 0, its lines
    std::vector<std::pair<int, Texts>> expected;
    size_t keptBytes;  // the text kept, with a 0 byte after each line
    // What may be lost besides: the ends of rooms that a long line had to
    // leave because lines were kept in them before it.
    size_t lostBytes;
  };
  const Case cases[] = {
      {"one line alone", {{0, {a}}}, {{0, {a}}}, a.size() + 1, 0},
      {"one among short lines",
       {{-9, {"x", "y"}}, {0, {"short", a, "after"}}, {9, {"z"}}},
       {{-9, {"x", "y"}}, {0, {"short", a, "after"}}, {9, {"z"}}},
       a.size() + 22, 0},
      {"two and a repeat of the first",
       {{0, {a, b, a}}, {1, {"after"}}},
       {{0, {a, b}}, {1, {"after"}}},
       a.size() + b.size() + 8, a.size()},
      {"a portal's", {{0, {portal}}}, {{0, {portal}}}, portal.size() + 1, 0},
  };
  for (const Case& c : cases) {
    auto source = std::make_unique<TMap>();
    for (const auto& [x, lines] : c.lines) {
      source->SetUnexplored(x, 0, false);
      source->SetPortal(x, 0, true);
      source->SetLines(x, 0, lines);
    }
    ASSERT_TRUE(SaveMapFile(*source, dir / "long.rqm").Saved);
    for (const size_t piece : {size_t{0}, size_t{61}, size_t{4093}}) {
      SCOPED_TRACE(c.name + ", read in pieces of " + std::to_string(piece));
      auto m = std::make_unique<TMap>();
      test::TFaultyFileSystem fs;
      fs.FailRead(0, piece);
      const TLoadResult r = OverlayMapFile(*m, dir / "long.rqm", fs);
      EXPECT_TRUE(r.Message.empty()) << Bytes(r.Message);
      for (const auto& [x, lines] : c.expected) EXPECT_EQ(m->Lines(x, 0), lines) << x;
      EXPECT_EQ(m->PortalLinks().size(), c.name == "a portal's" ? 1u : 0u);
      // And the records between the lines, and the end of the first room,
      // which the lines before the first long one were read into.
      EXPECT_LE(m->TextBytesInUse(), c.keptBytes + c.lostBytes + 64 + TTextArena::kBlockBytes);
    }
  }
}

TEST_F(MapFileTest, FormatIsDecidedByTheFirstBytes) {
  WriteAll(dir / "game.rqm", "#BEGIN 3 4\nTerrain 2\n");
  WriteAll(dir / "junk.rqm", "XYZ\x01");
  WriteAll(dir / "v7.rqm", "RQM\x07garbage");
  WriteAll(dir / "short.rqm", "#B");
  struct Case {
    std::string file;
    std::string message;
    bool nameChanges;
    bool unsaved;  // the map holds what no file does
    bool recognised;
  };
  const Case cases[] = {
      {"game.rqm", "", false, true, true},
      {"junk.rqm", "Файл " + (dir / "junk.rqm") + " непонятного формата", false, false, false},
      {"v7.rqm", "", true, false, false},
      {"short.rqm", Eof(dir / "short.rqm"), true, false, true},
      {"missing.rqm", "Cannot open file \"" + (dir / "missing.rqm") + "\". No such file or directory",
       false, false, false},
  };
  for (const Case& c : cases) {
    auto m = std::make_unique<TMap>();
    const TMapLoadResult r = OverlayMapFile(*m, dir / c.file);
    EXPECT_EQ(Bytes(r.Message), c.message) << c.file;
    EXPECT_EQ(r.Opened, c.file != "missing.rqm") << c.file;
    EXPECT_EQ(r.Recognised, c.recognised) << c.file;
    EXPECT_EQ(r.MapFile, c.nameChanges ? std::optional(dir / c.file) : std::nullopt) << c.file;
    EXPECT_EQ(r.Unsaved, c.unsaved) << c.file;
    EXPECT_EQ(m->GetTerrain(3, 4), c.file == "game.rqm" ? 2u : 0u) << c.file;
  }
}

// A load over a map that has lines, portals and links (some of them stale)
// takes the links from a walk over the whole map, not only from the file.
TEST_F(MapFileTest, LoadOverLinesAndPortalsGivesTheLinksOfTheWholeMap) {
  auto Portal = [&](TMap& m, int x, int y, std::string_view line) {
    m.SetUnexplored(x, y, false);
    m.SetPortal(x, y, true);
    m.AddLine(x, y, line);
  };
  Portal(*map, 1, 1, "[10/10]");
  Portal(*map, 2, 2, "[20/20]");
  Portal(*map, 4, 4, "[40/40]");
  map->BuildPortalLinks();
  Portal(*map, 3, 3, "[30/30]");  // not in the links yet

  auto other = std::make_unique<TMap>();
  other->SetUnexplored(4, 4, false);  // stored without its portal: its link goes
  Portal(*other, 5, 5, "[50/50]");
  other->AddLine(1, 1, "and [11/11]");  // not stored as a cell: 1/1 stays a portal
  other->AddLine(6, 6, "[60/60]");      // never a portal
  ASSERT_TRUE(SaveMapFile(*other, dir / "other.rqm").Saved);

  ASSERT_TRUE(OverlayMapFile(*map, dir / "other.rqm").Message.empty());
  const std::vector<TPortalLink> expected = {
      {1, 1, 10, 10}, {1, 1, 11, 11}, {2, 2, 20, 20}, {3, 3, 30, 30}, {5, 5, 50, 50}};
  EXPECT_EQ(map->PortalLinks(), expected);
  map->BuildPortalLinks();
  EXPECT_EQ(map->PortalLinks(), expected);
}

// A whole-map load replaces the map only with a file that was read and
// recognised; otherwise the map, its links, its route and the file name
// stay. A later version, which a merge accepts silently, is reported
// here, since the load keeps the map. Only a real end of file counts as a
// file that ends early: any other read error, at the first read or
// part-way, keeps the map, since the file may hold more than was read.
TEST_F(MapFileTest, WholeMapLoadReplacesTheMapOnlyWithAFileThatWasRead) {
  auto other = std::make_unique<TMap>();
  other->SetUnexplored(-3, 4, false);
  other->SetPortal(-3, 4, true);
  other->SetLines(-3, 4, {"to [9/9]"});
  ASSERT_TRUE(SaveMapFile(*other, dir / "other.rqm").Saved);
  const std::string whole = ReadAll(dir / "other.rqm");
  WriteAll(dir / "cut.rqm", whole.substr(0, whole.size() - 1));
  WriteAll(dir / "empty.rqm", "");
  WriteAll(dir / "short.rqm", "RQM");
  WriteAll(dir / "junk.rqm", "XYZ\x01");
  WriteAll(dir / "v7.rqm", "RQM\x07");
  WriteAll(dir / "game.txt", "#BEGIN -3 4\nportal 1\nc to [8/8]\n#BEGIN 5 5\nTerrain 1\n");
  const std::string failed = "Input/output error";
  struct Case {
    std::string name;
    std::string file;
    int failReadAt;    // 0: every read succeeds
    size_t readPiece;  // the most bytes one read gives; 0: as asked
    std::string message;
    bool replaced;
    std::string fileName;  // after the load
    bool unsaved;          // the map holds what no file does
    std::vector<TPortalLink> links;
  };
  const std::vector<TPortalLink> kept = {{7, 7, 1, 1}};
  const Case cases[] = {
      {"cannot be opened", dir / "missing.rqm", 0, 0,
       "Cannot open file \"" + (dir / "missing.rqm") + "\". No such file or directory", false,
       "previous.rqm", false, kept},
      {"no known format", dir / "junk.rqm", 0, 0,
       "Файл " + (dir / "junk.rqm") + " непонятного формата", false, "previous.rqm", false, kept},
      {"a later version", dir / "v7.rqm", 0, 0,
       "Файл " + (dir / "v7.rqm") + " непонятного формата", false, "previous.rqm", false, kept},
      {"empty", dir / "empty.rqm", 0, 0, Eof(dir / "empty.rqm"), false, "previous.rqm", false, kept},
      {"shorter than the header", dir / "short.rqm", 0, 0, Eof(dir / "short.rqm"), false,
       "previous.rqm", false, kept},
      {"the first read fails", dir / "other.rqm", 1, 0, failed, false, "previous.rqm", false, kept},
      {"a read fails part-way", dir / "other.rqm", 3, 5, failed, false, "previous.rqm", false, kept},
      {"a read fails at the last piece", dir / "other.rqm", static_cast<int>((whole.size() + 4) / 5), 5,
       failed, false, "previous.rqm", false, kept},
      {"a game file's read fails part-way", dir / "game.txt", 3, 5, failed, false, "previous.rqm",
       false, kept},
      {"the first read of a game file fails", dir / "game.txt", 2, 0, failed, false,
       "previous.rqm", false, kept},
      {"read whole", dir / "other.rqm", 0, 0, "", true, dir / "other.rqm", false, {{-3, 4, 9, 9}}},
      {"read whole in small pieces", dir / "other.rqm", 0, 3, "", true, dir / "other.rqm", false,
       {{-3, 4, 9, 9}}},
      {"ends early", dir / "cut.rqm", 0, 0, Eof(dir / "cut.rqm"), true, dir / "cut.rqm", false,
       {{-3, 4, 9, 9}}},
      {"a game file", dir / "game.txt", 0, 0, "", true, "previous.rqm", true, {{-3, 4, 8, 8}}},
      {"a file that fails every read", "/proc/self/mem", 0, 0,
       "Read error on file \"/proc/self/mem\". Input/output error", false, "previous.rqm", false,
       kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map->Clear();
    map->SetUnexplored(7, 7, false);
    map->SetTerrain(7, 7, 2);
    map->SetPortal(7, 7, true);
    map->SetLines(7, 7, {"[1/1]"});
    map->BuildPortalLinks();
    map->Route(7, 7) = -1;
    test::TFaultyFileSystem fs;
    fs.FailRead(c.failReadAt, c.readPiece);
    TWholeMapLoadResult r = ReadWholeMap(c.file, fs);
    EXPECT_EQ(r.Map != nullptr, c.replaced);
    if (r.Map) map->Swap(*r.Map);  // as the load command takes it
    EXPECT_EQ(Bytes(r.Message), c.message);
    EXPECT_EQ(r.Recognised, c.replaced);
    EXPECT_EQ(r.Read(), c.failReadAt == 0 && c.file != "/proc/self/mem" &&
                            c.file != dir / "missing.rqm");
    EXPECT_EQ(r.MapFile.value_or("previous.rqm"), c.fileName);
    EXPECT_EQ(r.Unsaved, c.unsaved);
    EXPECT_EQ(map->PortalLinks(), c.links);
    EXPECT_EQ(map->IsUnexplored(7, 7), c.replaced);
    EXPECT_EQ(map->GetTerrain(7, 7), c.replaced ? 0u : 2u);
    EXPECT_EQ(map->Lines(7, 7).size(), c.replaced ? 0u : 1u);
    EXPECT_EQ(map->Route(7, 7), c.replaced ? 0 : -1);
    EXPECT_EQ(map->IsUnexplored(-3, 4), !c.replaced);
    EXPECT_EQ(map->IsUnexplored(5, 5), !(c.replaced && c.file == dir / "game.txt"));
    // The map that took the other's place is a whole map: it saves and edits.
    map->AddLine(0, 0, "typed");
    EXPECT_TRUE(SaveMapFile(*map, dir / "after.rqm").Saved);
  }
}

// A merge stops at a file whose read fails like at one that cannot be
// opened. What was read of it stays; the file does not become the current
// map file, and the map now differs from any file.
// A file shorter than the header is still a cut-off map file here.
TEST_F(MapFileTest, MergeOfAFileThatFailsToReadKeepsWhatItRead) {
  auto cellsOnly = std::make_unique<TMap>();
  cellsOnly->SetUnexplored(-3, 4, false);
  cellsOnly->SetPortal(-3, 4, true);
  ASSERT_TRUE(SaveMapFile(*cellsOnly, dir / "cells.rqm").Saved);
  // The same cells and a portal line: the file's first read can be made to
  // end exactly where its cell section does.
  const size_t cellsEnd = ReadAll(dir / "cells.rqm").size() - kEmptySection.size();
  cellsOnly->SetLines(-3, 4, {"to [9/9]"});
  ASSERT_TRUE(SaveMapFile(*cellsOnly, dir / "other.rqm").Saved);
  WriteAll(dir / "game.txt", "#BEGIN -3 4\nportal 1\nc to [8/8]\n#BEGIN 5 5\nTerrain 1\n");
  WriteAll(dir / "short.rqm", "RQ");
  struct Case {
    std::string name;
    std::string file;
    int failReadAt;
    size_t readPiece;
    std::string message;
    bool read;  // the merge goes on with the next file
    bool cellRead;
    size_t lines;  // at -3/4
    bool fileNameSet;
    bool unsaved;  // the map holds what no file does
  };
  const std::string failed = "Input/output error";
  const Case cases[] = {
      {"the first read fails", dir / "other.rqm", 1, 0, failed, false, false, 0, false, false},
      {"a read fails after the cells", dir / "other.rqm", 2, cellsEnd, failed, false, true, 0,
       false, true},
      // The first read tells the format; the import's first read is the second.
      {"a game file's read fails after its first block", dir / "game.txt", 3, 32, failed, false,
       true, 1, false, true},
      {"shorter than the header", dir / "short.rqm", 0, 0, Eof(dir / "short.rqm"), true, false,
       0, true, false},
      {"read whole", dir / "other.rqm", 0, 0, "", true, true, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = std::make_unique<TMap>();
    m->SetUnexplored(7, 7, false);
    m->SetTerrain(7, 7, 2);
    test::TFaultyFileSystem fs;
    fs.FailRead(c.failReadAt, c.readPiece);
    const TMapLoadResult r = OverlayMapFile(*m, c.file, fs);
    EXPECT_EQ(Bytes(r.Message), c.message);
    EXPECT_TRUE(r.Opened);
    EXPECT_EQ(r.Read(), c.read);
    EXPECT_EQ(r.ReadFailed, !c.read);
    EXPECT_EQ(r.MapFile, c.fileNameSet ? std::optional(c.file) : std::nullopt);
    EXPECT_EQ(r.Unsaved, c.unsaved);
    EXPECT_EQ(m->GetTerrain(7, 7), 2u) << "what the file does not store stays";
    EXPECT_EQ(!m->IsUnexplored(-3, 4), c.cellRead);
    EXPECT_EQ(m->HasPortal(-3, 4), c.cellRead);
    EXPECT_EQ(m->Lines(-3, 4).size(), c.lines);
    EXPECT_EQ(m->PortalLinks().size(), c.lines) << "the links follow what was read";
    EXPECT_TRUE(m->IsUnexplored(5, 5)) << "nothing after the failed read";
  }
}

// A save that fails at any step leaves the previous file exactly as it was,
// and names no file for the map.
TEST_F(MapFileTest, FailedSaveKeepsTheOldFileAndTheState) {
  Fill(*map);
  for (int i = 0; i < 40; ++i) map->AddLine(i, i, "line " + std::to_string(i));
  const std::string target = dir / "map.rqm";
  WriteAll(target, "the previous map");
  test::TFaultyFileSystem counter;
  ASSERT_TRUE(SaveMapFile(*map, dir / "count.rqm", counter).Saved);
  const int writes = counter.writes;
  ASSERT_GT(writes, 5);
  std::remove((dir / "count.rqm").c_str());

  for (int step = 1; step <= writes + 3; ++step) {
    test::TFaultyFileSystem fs;
    if (step <= writes) fs.failWriteAt = step;
    else if (step == writes + 1) fs.failFlush = true;
    else if (step == writes + 2) fs.failClose = true;
    else fs.failRename = true;
    const TMapSaveResult r = SaveMapFile(*map, target, fs);
    EXPECT_FALSE(r.Saved) << step;
    EXPECT_FALSE(r.Message.empty()) << step;
    EXPECT_EQ(ReadAll(target), "the previous map") << step;
    EXPECT_TRUE(r.MapFile.empty()) << step;
    EXPECT_EQ(dir.EntryCount(), 1) << "temporary file left behind at step " << step;
  }
}

// A save replaces the file with a new one: the new file takes the old one's
// mode, and a file that did not exist gets the mode the umask leaves.
TEST_F(MapFileTest, SaveKeepsTheModeOfTheFileItReplaces) {
  struct Case {
    const char* name;
    int existing;  // the old file's mode, or -1 when there is none
    bool throughLink;
    mode_t umask;
    int expected;
  };
  const Case cases[] = {
      {"0644 under a stricter umask", 0644, false, 077, 0644},
      {"0600 under the usual umask", 0600, false, 022, 0600},
      {"0664", 0664, false, 077, 0664},
      {"0640 through a link", 0640, true, 022, 0640},
      {"new, umask 022", -1, false, 022, 0644},
      {"new, umask 077", -1, false, 077, 0600},
      {"new, umask 002", -1, false, 002, 0664},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir / "mode.rqm", link = dir / "link.rqm";
    std::remove(target.c_str());
    std::remove(link.c_str());
    if (c.existing >= 0) {
      WriteAll(target, "the previous map");
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    if (c.throughLink) {
      ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    }
    const mode_t old = ::umask(c.umask);
    const TSaveResult r = SaveMapFile(*map, c.throughLink ? link : target);
    ::umask(old);
    ASSERT_TRUE(r.Saved) << Bytes(r.Message);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.expected));
    EXPECT_EQ(ReadAll(target).substr(0, 4), "RQM\x01");
    if (c.throughLink) {
      ASSERT_EQ(::lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
    }
  }
}

TEST_F(MapFileTest, SaveToImpossiblePlaces) {
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {dir / "no/such/folder/map.rqm",
       "Cannot create file \"" + (dir / "no/such/folder/map.rqm") + "\". No such file or directory"},
      {dir / "folder", "Cannot create file \"" + (dir / "folder") + "\". Is a directory"},
  };
  for (const Case& c : cases) {
    const TMapSaveResult r = SaveMapFile(*map, c.name);
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(Bytes(r.Message), c.message);
    EXPECT_TRUE(r.MapFile.empty());
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_EQ(dir.EntryCount(), 1);
}

TEST_F(MapFileTest, WhatTheFormatCannotHoldIsRefused) {
  struct Case {
    const char* name;
    std::function<void(TMap&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"zero byte", [](TMap& m) { m.SetLines(12, -3, {"ok", std::string_view("a\0b", 3)}); },
       "Карта не сохранена: описание локации [12/-3] содержит нулевой байт"},
      {"too many lines",
       [](TMap& m) {
         for (int i = 0; i < 32768; ++i) m.AddLine(-7, 180, std::to_string(i));
       },
       "Карта не сохранена: у локации [-7/180] больше 32767 строк описания"},
  };
  const std::string target = dir / "map.rqm";
  for (const Case& c : cases) {
    WriteAll(target, "the previous map");
    auto m = std::make_unique<TMap>();
    c.damage(*m);
    const TMapSaveResult r = SaveMapFile(*m, target);
    EXPECT_FALSE(r.Saved) << c.name;
    EXPECT_EQ(Bytes(r.Message), c.message) << c.name;
    EXPECT_EQ(ReadAll(target), "the previous map") << c.name;
    EXPECT_TRUE(r.MapFile.empty()) << c.name;
  }
}

TEST_F(MapFileTest, ExactlyTheLimitOfLinesIsWritten) {
  for (int i = 0; i < 32767; ++i) map->AddLine(0, 0, std::to_string(i));
  ASSERT_TRUE(SaveMapFile(*map, dir / "max.rqm").Saved);
  auto back = std::make_unique<TMap>();
  EXPECT_TRUE(OverlayMapFile(*back, dir / "max.rqm").Message.empty());
  EXPECT_EQ(back->Lines(0, 0).size(), 32767u);
}

}  // namespace
}  // namespace vr
