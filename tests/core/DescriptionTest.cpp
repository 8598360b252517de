#include <gtest/gtest.h>

#include "core/rules/Description.h"

namespace vr {
namespace {

TEST(Description, MemoTextSplitsAtLineBreaksOnly) {
  using V = std::vector<Cp1251>;
  EXPECT_EQ(SplitMemoText(""), V{});
  EXPECT_EQ(SplitMemoText("a"), V{"a"});
  EXPECT_EQ(SplitMemoText("a\n"), V{"a"});
  EXPECT_EQ(SplitMemoText("a\n\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitMemoText("a\n\n"), (V{"a", ""}));
  const Cp1251 longLine = "a long line with a group [12/-7] " + Cp1251(300, 'x');
  EXPECT_EQ(SplitMemoText(longLine), V{longLine}) << "wrapping on screen does not split it";
}

TEST(Description, BlankingOfContainedLines) {
  using V = std::vector<Cp1251>;
  struct Case {
    const char* name;
    V memo, blanked, stored;
  };
  const Case cases[] = {
      {"equal up to Latin case", {"Shop", "SHOP"}, {"Shop", " "}, {"Shop"}},
      {"Cyrillic case counts", {"\xEC\xE0\xE3", "\xCC\xC0\xC3"}, {"\xEC\xE0\xE3", "\xCC\xC0\xC3"},
       {"\xEC\xE0\xE3", "\xCC\xC0\xC3"}},
      {"contained word", {"big shop here", "shop", "bank"}, {"big shop here", " ", "bank"},
       {"big shop here", "bank"}},
      {"shorter first", {"shop", "big shop"}, {" ", "big shop"}, {"big shop"}},
      {"empty lines stay", {"a", "", "b", ""}, {"a", "", "b", ""}, {"a", "", "b", ""}},
      {"a lone space goes", {"a", " "}, {"a", " "}, {"a"}},
      {"no trimming", {" a ", "b"}, {" a ", "b"}, {" a ", "b"}},
      {"three equal", {"x", "x", "x"}, {"x", " ", " "}, {"x"}},
  };
  for (const Case& c : cases) {
    V memo = c.memo;
    EXPECT_EQ(BlankContainedLines(memo), c.stored) << c.name;
    EXPECT_EQ(memo, c.blanked) << c.name;
  }
}

}  // namespace
}  // namespace vr
