/*
 * Tests two rules of the file commands. MapSaveName adds ".rqm" unless the last path component
 * already contains ".rqm" in lower case. MapPathProblem refuses any path that holds a line break.
 */
#include <gtest/gtest.h>

#include "core/rules/FileCommands.h"
#include "tests/TestText.h"

namespace vr {
namespace {

TEST(FileCommands, SaveNameGetsTheMapExtensionUnlessItHoldsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"/maps/world", "/maps/world.rqm"},
      {"/maps/world.rqm", "/maps/world.rqm"},
      {"/maps/world.rqm.old", "/maps/world.rqm.old"},
      {"/maps.rqm/world", "/maps.rqm/world.rqm"},
      {"maps.rqm/world", "maps.rqm/world.rqm"},
      {"/maps.rqm/world.rqm", "/maps.rqm/world.rqm"},
      {"world", "world.rqm"},
      {"/maps/world.RQM", "/maps/world.RQM.rqm"},
      {"/maps/world.rq", "/maps/world.rq.rqm"},
      {"/maps/world.txt", "/maps/world.txt.rqm"},
      {"/maps/rqm", "/maps/rqm.rqm"},
  };
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(MapSaveName(chosen), saved) << chosen;
}

// Both '\n' and '\r' anywhere in the path are refused, while tabs, spaces and Cyrillic are
// accepted. When a problem is found, the message ends with the whole path.
TEST(FileCommands, PathsWithLineBreaksCannotBeMapFiles) {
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
