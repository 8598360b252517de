/*
 * Tests the map-file naming helpers. MapSaveName adds ".rqm" unless the last path component
 * already contains it in lower case. DefaultMapFile places "map.rqm" in a given folder.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/formats/MapFileName.h"

namespace vr {
namespace {

// ".RQM" in upper case and ".rq" do not count, while ".rqm" in a folder name is ignored.
TEST(MapSaveName, GetsTheMapExtensionUnlessTheNameHoldsIt) {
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

// The map a folder starts with is the name a save keeps as it is.
TEST(DefaultMapFile, IsMapRqmInTheFolder) {
  // The second check shows the default name already holds the extension, so a save leaves it as it
  // is.
  EXPECT_EQ(DefaultMapFile("/home/me/virer"), "/home/me/virer/map.rqm");
  EXPECT_EQ(MapSaveName(DefaultMapFile("/w")), DefaultMapFile("/w"));
}

}  // namespace
}  // namespace vr
