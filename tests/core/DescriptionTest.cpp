/*
 * Tests the conversions between an edit box's text and the stored lines of a location.
 * SplitMemoText cuts text at '\n' only, and JoinMemoText puts lines back together so that a split
 * gives them back. BlankContainedLines replaces each line that another line contains with a single
 * space and returns the lines worth storing.
 */
#include <gtest/gtest.h>

#include "core/rules/Description.h"

namespace vr {
namespace {

TEST(Description, MemoTextSplitsAtLineBreaksOnly) {
  using V = std::vector<Cp1251>;
  EXPECT_EQ(SplitMemoText(""), V{});
  EXPECT_EQ(SplitMemoText("a"), V{"a"});
  // A single trailing '\n' adds no empty line, but "a\n\n" keeps one.
  EXPECT_EQ(SplitMemoText("a\n"), V{"a"});
  EXPECT_EQ(SplitMemoText("a\n\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitMemoText("a\n\n"), (V{"a", ""}));
  const Cp1251 longLine = "a long line with a group [12/-7] " + Cp1251(300, 'x');
  EXPECT_EQ(SplitMemoText(longLine), V{longLine}) << "wrapping on screen does not split it";
}

TEST(Description, MemoTextGivesBackTheStoredLines) {
  using V = std::vector<std::string_view>;
  struct Case {
    V lines;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{""}, "\n"},
      {{"a"}, "a"},
      {{"a", "b"}, "a\nb"},
      {{"a", ""}, "a\n\n"},
      {{"a", "", ""}, "a\n\n\n"},
      {{"", "a"}, "\na"},
      {{"a", "", "b"}, "a\n\nb"},
  };
  // JoinMemoText ends the text with '\n' when the last line is empty, e.g. {"a", ""} gives
  // "a\n\n". This is what lets the split give that empty line back.
  for (const Case& c : cases) {
    const Cp1251 text = JoinMemoText(c.lines);
    EXPECT_EQ(text, c.text);
    const std::vector<Cp1251> back = SplitMemoText(text);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), c.lines.begin(), c.lines.end())) << c.text;
  }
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
  // The memo is changed in place and the stored list is returned. Containment ignores Latin case
  // only, so the Cyrillic pair stays. Empty lines are kept, and a lone space is dropped from what
  // is stored.
  for (const Case& c : cases) {
    V memo = c.memo;
    EXPECT_EQ(BlankContainedLines(memo), c.stored) << c.name;
    EXPECT_EQ(memo, c.blanked) << c.name;
  }
}

}  // namespace
}  // namespace vr
