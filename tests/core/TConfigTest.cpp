/*
 * Checks how TConfig reads and writes the key=value settings file into TSettings and TViewState.
 * The fixture starts each test from default settings and a fixed map path. Load writes the given
 * text to a temporary config.cfg and reads it back into those same members. The cases pin the
 * exact saved bytes, the round trip, junk and repeated keys, values cut to a width, where reading
 * stops on a bad value or an overlong line, and how failures to open, write or rename are
 * reported.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/formats/TConfig.h"
#include "tests/TestText.h"

namespace vr {
namespace {

using test::ReadAll;
using test::TTempDir;
using test::WriteAll;

class TConfigTest : public ::testing::Test {
 public:
  // Defaults first, then a fixed path, which the saved-bytes test expects to find written out.
  TConfigTest() {
    SetDefaultSettings(settings);
    settings.FileName = "/home/player/map.rqm";
  }
  TConfigResult Load(const std::string& text) {
    WriteAll(dir / "config.cfg", text);
    return config.LoadFromFile(dir / "config.cfg", settings, view);
  }
  TTempDir dir;
  TConfig config;
  TSettings settings;
  TViewState view;
};

// CRLF ends every line including the last, and Version comes first. The view values -5 and 180 are
// written as given and the rest are the defaults. ColorRegionFrame and ShowRoad get no line.
TEST_F(TConfigTest, DefaultsAreWrittenByteForByte) {
  view.CurrentX = -5;
  view.MarkerY = 180;
  ASSERT_TRUE(config.SaveToFile(dir / "config.cfg", settings, view).Saved);
  EXPECT_EQ(ReadAll(dir / "config.cfg"),
            "Version=1.11\r\nFileName=/home/player/map.rqm\r\nCurrentX=-5\r\nCurrentY=0\r\n"
            "MarkerX=0\r\nMarkerY=180\r\nScale=20\r\nDanger=7\r\nColorRiver=7391360\r\n"
            "ColorDesert=6349027\r\nColorRock=7377056\r\nColorRoad=4210752\r\n"
            "ColorMiniGrid=16711680\r\nColorGrid=16777215\r\nColorSafety=15718256\r\n"
            "ColorUnknow=15773872\r\nShowMiniRoad=1\r\nShowMiniGrid=1\r\nShowGrid=1\r\n");
}

TEST_F(TConfigTest, RoundTripRestoresEveryStoredValue) {
  TSettings out;
  // Spaces, Cyrillic and raw bytes in the path must all come back unchanged.
  out.FileName = "/tmp/папка с пробелом/\xC7\xE0\xEC\xEE\xEA.rqm";  // any bytes of a path
  out.Scale = 35;
  out.Danger = 11;
  out.ColorRiver = 1;
  out.ColorDesert = 2;
  out.ColorRock = 3;
  out.ColorSafety = 4;
  out.ColorUnknow = 5;
  out.ColorRoad = 6;
  out.ColorMiniGrid = 7;
  out.ColorGrid = 8;
  out.ColorRegionFrame = 9;
  out.ShowMiniRoad = false;
  out.ShowMiniGrid = true;
  out.ShowGrid = false;
  out.ShowRoad = false;
  const TViewState outView{.CurrentX = 12, .CurrentY = -180, .MarkerX = 180, .MarkerY = -7};
  ASSERT_TRUE(config.SaveToFile(dir / "config.cfg", out, outView).Saved);
  const TConfigResult r = config.LoadFromFile(dir / "config.cfg", settings, view);
  EXPECT_TRUE(r.Ok);
  EXPECT_TRUE(r.Message.empty());
  EXPECT_EQ(settings.FileName, out.FileName);
  EXPECT_EQ(settings.Scale, 35);
  EXPECT_EQ(settings.Danger, 11);
  const TColor got[] = {settings.ColorRiver, settings.ColorDesert, settings.ColorRock,
                        settings.ColorSafety, settings.ColorUnknow, settings.ColorRoad,
                        settings.ColorMiniGrid, settings.ColorGrid};
  // The eight stored colours were set to 1..8 in this same order, so element i must be i + 1.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], i + 1);
  // ColorRegionFrame and ShowRoad were set in out but have no line in the file, so they keep the
  // fixture's values.
  EXPECT_EQ(settings.ColorRegionFrame, 8421376) << "not stored";
  EXPECT_TRUE(settings.ShowRoad) << "not stored";
  EXPECT_FALSE(settings.ShowMiniRoad);
  EXPECT_TRUE(settings.ShowMiniGrid);
  EXPECT_FALSE(settings.ShowGrid);
  EXPECT_EQ(view.CurrentX, 12);
  EXPECT_EQ(view.CurrentY, -180);
  EXPECT_EQ(view.MarkerX, 180);
  EXPECT_EQ(view.MarkerY, -7);
}

// Unknown keys, lines without '=', blank lines, an empty key and a foreign Version are all
// accepted. The last Scale=30 overrides the earlier Scale=25, and ColorGrid takes a negative value
// as it is.
TEST_F(TConfigTest, KeysInAnyOrderWithJunkAndLastOneWins) {
  const TConfigResult r = Load(
      "ShowGrid=0\nunknown=5\n\nno equals sign\n scale=30\nscale=30\n Scale=30\n"
      "Scale=25\r\nDanger=3\nScale=30\nVersion=9\n=\nColorGrid=-1\r\n");
  EXPECT_TRUE(r.Ok);
  EXPECT_FALSE(settings.ShowGrid);
  EXPECT_EQ(settings.Scale, 30);
  EXPECT_EQ(settings.Danger, 3);
  EXPECT_EQ(settings.ColorGrid, -1);
}

// The trace shows the width each value is cut to: five characters for CurrentX (123456 gives
// 12345), four for Danger (12345 gives 1234), ten for colours. Scale then lands in 15..40. A flag
// is true for any nonzero number and false for empty or non-numeric text, with no error.
TEST_F(TConfigTest, ValuesAreCutToTheirWidth) {
  struct Case {
    std::string line;
    std::function<int(const TConfigTest&)> get;
    int expected;
  };
  const auto currentX = [](const TConfigTest& t) { return t.view.CurrentX; };
  const auto danger = [](const TConfigTest& t) { return t.settings.Danger; };
  const auto scale = [](const TConfigTest& t) { return t.settings.Scale; };
  const auto grid = [](const TConfigTest& t) { return int(t.settings.ShowGrid); };
  const auto river = [](const TConfigTest& t) { return t.settings.ColorRiver; };
  const Case cases[] = {
      {"CurrentX=-180", currentX, -180}, {"CurrentX=123456", currentX, 12345},
      {"Danger=12345", danger, 1234},    {"Scale=12345", scale, 40},
      {"Scale=3", scale, 15},            {"Scale=-20", scale, 15},
      {"Scale=0", scale, 15},            {"Scale=25", scale, 25},
      {"ShowGrid=1", grid, 1},           {"ShowGrid=10", grid, 1},
      {"ShowGrid=0", grid, 0},           {"ShowGrid=x", grid, 0},
      {"ShowGrid=", grid, 0},            {"ColorRiver=12345678901", river, 1234567890},
      {"ColorRiver=+42", river, 42},
  };
  for (const Case& c : cases) {
    // Defaults again per case, so no case sees the result of the one before.
    SetDefaultSettings(settings);
    const TConfigResult r = Load(c.line + "\r\n");
    EXPECT_TRUE(r.Ok) << c.line << ": " << Bytes(r.Message);
    EXPECT_EQ(c.get(*this), c.expected) << c.line;
  }
}

TEST_F(TConfigTest, LastLineWithoutALineBreakCounts) {
  EXPECT_TRUE(Load("Danger=3\r\nScale=25").Ok);
  EXPECT_EQ(settings.Scale, 25);
  // The lone CR still ends the line, and the value is read as 30.
  EXPECT_TRUE(Load("Scale=30\r").Ok);
  EXPECT_EQ(settings.Scale, 30);
}

// Everything after the first '=' is the path, including further '=' signs and spaces. It is cut at
// 999 characters: 4 for "a=b " plus 995 of the x's.
TEST_F(TConfigTest, FileNameTakesTheRestOfTheLine) {
  Load("FileName=\r\n");
  EXPECT_EQ(settings.FileName, "");
  Load("FileName=a=b " + std::string(1200, 'x') + "\n");
  EXPECT_EQ(settings.FileName, "a=b " + std::string(995, 'x'));
}

// The bad value is in ColorRiver. The keys before it are applied, while it and every key after it
// keep their defaults, and the message quotes the value. The eleven nines are quoted as ten, so
// the cut comes before the check.
TEST_F(TConfigTest, BadIntegerStopsReadingThere) {
  struct Case {
    std::string value;
    std::string message;
  };
  const Case cases[] = {
      {"green", "'green' is not a valid integer value"},
      {"", "'' is not a valid integer value"},
      {"12 ", "'12 ' is not a valid integer value"},
      {" 12", "' 12' is not a valid integer value"},
      {"-", "'-' is not a valid integer value"},
      {"0x10", "'0x10' is not a valid integer value"},
      {"$10", "'$10' is not a valid integer value"},
      {"4294967296", "'4294967296' is not a valid integer value"},
      {"99999999999", "'9999999999' is not a valid integer value"},  // ten characters, too big
      {"\xE7\xE5\xEB", "'зел' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SetDefaultSettings(settings);
    // The view is zeroed too, so MarkerY being 4 proves that this case read the line.
    view = {};
    const TConfigResult r = Load(
        "Version=1.11\r\nFileName=/maps/a.rqm\r\nCurrentX=1\r\nCurrentY=2\r\nMarkerX=3\r\n"
        "MarkerY=4\r\nScale=30\r\nDanger=9\r\nColorRiver=" +
        c.value + "\r\nColorDesert=5\r\nShowGrid=0\r\n");
    EXPECT_FALSE(r.Ok) << c.value;
    EXPECT_EQ(Bytes(r.Message), c.message);
    EXPECT_EQ(settings.FileName, "/maps/a.rqm");
    EXPECT_EQ(view.MarkerY, 4);
    EXPECT_EQ(settings.Scale, 30);
    EXPECT_EQ(settings.Danger, 9);
    EXPECT_EQ(settings.ColorRiver, 7391360);
    EXPECT_EQ(settings.ColorDesert, 6349027);
    EXPECT_TRUE(settings.ShowGrid);
  }
}

// A line that runs on for ever (a damaged file) ends the reading like a
// bad value: what came before stays, the rest keeps its defaults. A long
// line that still ends is read as usual.
TEST_F(TConfigTest, OverlongLineStopsReadingThere) {
  struct Case {
    const char* name;
    size_t length;  // of the line between Scale and Danger
    bool read;
  };
  // 65536 bytes is the longest line still read; one byte more stops the reading.
  const Case cases[] = {{"64 KiB", 64 << 10, true},
                        {"one byte more", (64 << 10) + 1, false},
                        {"a megabyte", 1 << 20, false}};
  for (const Case& c : cases) {
    SetDefaultSettings(settings);
    // Starting at 20 means a result of 30 shows that the line before the long one was read. Danger
    // 7 is the default left once reading stops.
    settings.Scale = 20;
    const TConfigResult r = Load("ShowGrid=0\r\nScale=30\r\n" + std::string(c.length, 'x') +
                                 "\r\nDanger=9\r\n");
    EXPECT_EQ(r.Ok, c.read) << c.name;
    EXPECT_EQ(Bytes(r.Message),
              c.read ? "" : "Файл " + (dir / "config.cfg") + " повреждён: строка длиннее 65536 байт")
        << c.name;
    EXPECT_FALSE(settings.ShowGrid) << c.name;
    EXPECT_EQ(settings.Scale, 30) << c.name;
    EXPECT_EQ(settings.Danger, c.read ? 9 : 7) << c.name;
  }
}

// Both values are ten characters long, the most a colour keeps.
TEST_F(TConfigTest, ThirtyTwoBitLimitsAreAccepted) {
  Load("ColorRiver=2147483647\nColorRock=-214748364\n");
  EXPECT_EQ(settings.ColorRiver, 2147483647);
  EXPECT_EQ(settings.ColorRock, -214748364);
}

// A missing file fails with an empty message. A directory in the file's place also fails and
// leaves the path unchanged.
TEST_F(TConfigTest, MissingOrUnreadableFile) {
  const TSettings before = settings;
  TConfigResult r = config.LoadFromFile(dir / "none.cfg", settings, view);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Message.empty());
  std::filesystem::create_directory(dir / "dir.cfg");
  r = config.LoadFromFile(dir / "dir.cfg", settings, view);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(settings.FileName, before.FileName);
}

TEST_F(TConfigTest, UnreadableFileIsReported) {
  struct TUnreadable final : test::TStubFileSystem {
    std::unique_ptr<TReadFile> OpenRead(const std::string&, Utf8& error) override {
      error = u8"Cannot open file \"config.cfg\". Permission denied";
      return nullptr;
    }
  } fs;
  const TConfigResult r = config.LoadFromFile("config.cfg", settings, view, fs);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(Bytes(r.Message), "Cannot open file \"config.cfg\". Permission denied");
}

// Each step makes one stage of the save fail in turn: a write, the flush, the close, then the
// rename. Afterwards the old text must still be there, with one entry in the directory and no
// leftover file. The last save goes to a directory that does not exist.
TEST_F(TConfigTest, FailedWriteKeepsTheOldFile) {
  const std::string path = dir / "config.cfg";
  WriteAll(path, "ShowGrid=0\r\n");
  for (int step = 1; step <= 4; ++step) {
    test::TFaultyFileSystem fs;
    fs.failWriteAt = step == 1 ? 1 : 0;
    fs.failFlush = step == 2;
    fs.failClose = step == 3;
    fs.failRename = step == 4;
    const TSaveResult r = config.SaveToFile(path, settings, view, fs);
    EXPECT_FALSE(r.Saved) << step;
    EXPECT_FALSE(r.Message.empty()) << step;
    EXPECT_EQ(ReadAll(path), "ShowGrid=0\r\n") << step;
    EXPECT_EQ(dir.EntryCount(), 1) << step;
  }
  const TSaveResult r = config.SaveToFile(dir / "missing/config.cfg", settings, view);
  EXPECT_FALSE(r.Saved);
  EXPECT_NE(Bytes(r.Message).find("No such file or directory"), std::string::npos);
}

// Only a CR or LF makes a problem; a tab, spaces and Cyrillic are allowed, and the message ends
// with the path.
TEST(MapPathProblem, PathsWithLineBreaksCannotBeKept) {
  const std::pair<std::string, bool> cases[] = {
      {"/maps/world.rqm", true},         {"/maps/wor\nld.rqm", false},
      {"/maps/world.rqm\r", false},      {"/ma\nps/world.rqm", false},
      {"/maps/мир \t1.rqm", true},
  };
  for (const auto& [path, ok] : cases) {
    const std::optional<Utf8> problem = MapPathProblem(path);
    EXPECT_EQ(!problem, ok) << path;
    if (problem) {
      EXPECT_EQ(Bytes(*problem), "Путь к файлу карты не может содержать перевод строки: " + path);
    }
  }
}

}  // namespace
}  // namespace vr
