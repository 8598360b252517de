/*
 * Tests the command-line layer. ParseCommandLine turns an argument list into an action, a map
 * file, a data-folder flag or a refusal message, and HelpText and VersionText give the fixed
 * texts. StartFilePath anchors a map path at the current folder, DataFolder picks a folder from an
 * XDG-style value and a home value, and EnterDataFolder creates that folder and changes into it.
 * Tests that read or change the current folder run inside a test::TWorkDir, whose folder the
 * checks expect to be current when the test starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TWorkDir.h"
#include "tests/TestText.h"
#include "ui/CommandLine.h"

namespace vr {
namespace {

using TAction = TCommandLine::TAction;

// Each case is matched on the action. The file and the data-folder flag are compared only when the
// action is Run, and the error fragment only when it is Refuse.
TEST(CommandLineTest, Arguments) {
  struct Case {
    std::vector<std::string> args;
    TAction action;
    std::string file;
    bool dataFolder;
    std::string error;  // a part of it
  };
  // The Version case with "map.rqm" lists a file, but the loop never compares it, because it only
  // checks files for Run.
  const Case cases[] = {
      {{}, TAction::Run, "", false, ""},
      {{"map.rqm"}, TAction::Run, "map.rqm", false, ""},
      {{"--data-folder", "/m/map.rqm"}, TAction::Run, "/m/map.rqm", true, ""},
      {{"/m/map.rqm", "--data-folder"}, TAction::Run, "/m/map.rqm", true, ""},
      {{"--data-folder"}, TAction::Run, "", true, ""},
      {{"--help"}, TAction::Help, "", false, ""},
      {{"-h"}, TAction::Help, "", false, ""},
      {{"map.rqm", "--version"}, TAction::Version, "map.rqm", false, ""},
      // The first that settles it wins.
      {{"--version", "--bogus"}, TAction::Version, "", false, ""},
      {{"--bogus", "--help"}, TAction::Refuse, "", false, "неизвестный параметр «--bogus»"},
      // The toolkit's options are not taken from the command line.
      {{"-platform", "offscreen"}, TAction::Refuse, "", false, "«-platform»"},
      {{"--data-folder=x"}, TAction::Refuse, "", false, "«--data-folder=x»"},
      {{"a.rqm", "b.rqm"}, TAction::Refuse, "a.rqm", false, "только один файл карты"},
      {{""}, TAction::Refuse, "", false, "пустое имя файла карты"},
      // After "--" everything is a file name; "-" alone is one anyway.
      {{"--", "--help"}, TAction::Run, "--help", false, ""},
      {{"--", "-x", "y"}, TAction::Refuse, "-x", false, "только один файл карты"},
      {{"-"}, TAction::Run, "-", false, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Arguments are shown bracketed for the trace, so an empty argument is visible as "[]", e.g.
    // {"a.rqm", "b.rqm"} shows "[a.rqm] [b.rqm] ".
    for (const std::string& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    const TCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Action, c.action);
    if (c.action == TAction::Run) {
      EXPECT_EQ(line.File, c.file);
      EXPECT_EQ(line.DataFolder, c.dataFolder);
    }
    if (c.action == TAction::Refuse) {
      EXPECT_NE(Bytes(line.Error).find(c.error), std::string::npos) << Bytes(line.Error);
      // rfind(x, 0) == 0 is a prefix test: every refusal starts with the program's name and ends
      // by pointing to "virer --help" on its own line.
      EXPECT_EQ(Bytes(line.Error).rfind("virer: ", 0), 0u);
      EXPECT_NE(Bytes(line.Error).find("virer --help\n"), std::string::npos);
    } else {
      // Help, Version and Run all leave the error empty.
      EXPECT_TRUE(line.Error.empty());
    }
  }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndVersionTheVersion) {
  const std::string help = Bytes(HelpText());
  // "-h," carries its comma because a bare "-h" would also be found inside "--help" and prove
  // nothing.
  for (const char* option : {"--data-folder", "--help", "-h,", "--version", "[ФАЙЛ]"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The version text starts with "vi rer " and ends with a newline, so it prints as a whole line.
  EXPECT_EQ(Bytes(VersionText()).rfind("vi rer ", 0), 0u);
  EXPECT_EQ(Bytes(VersionText()).back(), '\n');
}

// Empty stays empty and an absolute path is kept. A relative path, with or without subfolders, is
// joined to the folder current at the call with "/".
TEST(CommandLineTest, StartFileIsNamedFromTheFolderTheProgramStartedIn) {
  test::TWorkDir work;
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(StartFilePath(""), "");
  EXPECT_EQ(StartFilePath("/abs/map.rqm"), "/abs/map.rqm");
  EXPECT_EQ(StartFilePath("map.rqm"), here + "/map.rqm");
  EXPECT_EQ(StartFilePath("sub/map.rqm"), here + "/sub/map.rqm");
}

// An absolute XDG value gets "/virer" appended, with its trailing slash dropped first. An unset,
// empty or relative XDG value falls back to home plus "/.local/share/virer". With no usable value
// at all, or only relative ones, there is no folder.
TEST(CommandLineTest, DataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"/data", "/home/u", "/data/virer"},
      {"/data/", "/home/u", "/data/virer"},
      {nullptr, "/home/u", "/home/u/.local/share/virer"},
      {"", "/home/u", "/home/u/.local/share/virer"},
      // A relative value is ignored, not taken from wherever the program is.
      {"data", "/home/u", "/home/u/.local/share/virer"},
      {"/data", nullptr, "/data/virer"},
      {nullptr, nullptr, std::nullopt},
      {"", "", std::nullopt},
      {"data", "home", std::nullopt},
  };
  for (const Case& c : cases) {
    // nullptr prints as "(unset)", so the trace tells it apart from an empty string.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(DataFolder(c.xdg, c.home), c.folder);
  }
}

TEST(CommandLineTest, EnterDataFolderMakesItAndWorksThere) {
  test::TWorkDir work;
  const std::string xdg = work / "a/b";
  // An empty optional means success. The missing parents "a/b" are made along with "virer", and
  // that folder becomes current.
  ASSERT_FALSE(EnterDataFolder(xdg.c_str(), nullptr).has_value());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(xdg) / "virer");
  // Again: the folder is there already.
  std::filesystem::current_path(work.dir.path());
  EXPECT_FALSE(EnterDataFolder(xdg.c_str(), nullptr).has_value());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(xdg) / "virer");
}

TEST(CommandLineTest, DataFolderThatCannotBeMadeIsSaidAndTheFolderStays) {
  test::TWorkDir work;
  // A plain file where the XDG folder should be makes creating "file/virer" fail.
  test::WriteAll(work / "file", "in the way");
  const std::string xdg = work / "file";
  const auto problem = EnterDataFolder(xdg.c_str(), nullptr);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(Bytes(*problem).find(xdg + "/virer"), std::string::npos) << Bytes(*problem);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(work.dir.path()));
  EXPECT_EQ(test::ReadAll(work / "file"), "in the way");

  // With neither variable set there is nowhere to go, and the message names XDG_DATA_HOME so the
  // user knows what to set.
  const auto nowhere = EnterDataFolder(nullptr, nullptr);
  ASSERT_TRUE(nowhere.has_value());
  EXPECT_NE(Bytes(*nowhere).find("XDG_DATA_HOME"), std::string::npos);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(work.dir.path()));
}

}  // namespace
}  // namespace vr
