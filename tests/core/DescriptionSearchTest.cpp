/*
 * Tests the description search. SplitKeywords turns a typed query into upper-cased keywords, with
 * limits on their count and on the query length. FindDescriptions walks a TMap with those keywords
 * and returns found locations, each shown with one line. The fixture fills a small map, and Search
 * turns each result into a TRow so whole result lists compare with ==.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/rules/DescriptionSearch.h"

namespace vr {

namespace {

using Keywords = std::vector<Cp1251>;
// A listed row as the result list shows it.
struct TRow {
  // The location and the line the result shows for it, which is already upper-cased in the
  // expected rows.
  int X = 0, Y = 0;
  Cp1251 Line;
  bool operator==(const TRow&) const = default;
};
// Lets gtest print a failing row as "[x/y] line" instead of raw bytes.
void PrintTo(const TRow& r, std::ostream* os) { *os << "[" << r.X << "/" << r.Y << "] " << r.Line; }
using Found = std::vector<TRow>;

// Converts a UTF-8 literal into the Cp1251 bytes that queries and map lines hold.
Cp1251 W(const char8_t* text) { return Utf8ToCp1251(text); }

// Twenty-five different words that no line of the map below holds.
std::string Words(int n) {
  // Each word is followed by a space, so n words give n keywords; the "trailing spaces" case shows
  // that a trailing space adds no empty keyword.
  std::string q;
  for (int i = 0; i < n; ++i) q += "w" + std::to_string(i) + " ";
  return q;
}

TEST(DescriptionSearch, SplittingTheQuery) {
  // The two queries differ by one character. With 997 the whole 1001-character query splits into
  // three keywords; with 998 the final "b" falls beyond what is split and is lost.
  const std::string q997(997, 'q'), q998(998, 'q');
  struct Case {
    const char* name;
    Cp1251 query;
    Keywords keywords;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"only spaces: one empty keyword", "   ", {""}},
      {"two spaces between words", "shop  bank", {"SHOP", "BANK"}},
      {"trailing spaces", "shop   ", {"SHOP"}},
      {"a space at the start gives an empty keyword", " shop", {"", "SHOP"}},
      {"tabs are trimmed at the ends only", "\tsh\top\t x", {"SH\tOP", "X"}},
      {"Cyrillic with yo", W(u8"ёлка Шахта"), {W(u8"ЁЛКА"), W(u8"ШАХТА")}},
      {"999 characters after a keyword are kept", "a " + q997 + " b",
       {"A", Cp1251(997, 'Q'), "B"}},
      {"the rest after them is dropped", "a " + q998 + " b", {"A", Cp1251(998, 'Q')}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitKeywords(c.query), c.keywords) << c.name;

  // Of 25 words only kMaxKeywords are kept, and the last kept is W19, so the limit is twenty. A
  // leading space turns into an empty keyword that uses one of the twenty places, which pushes the
  // last kept word back to W18.
  const Keywords twenty = SplitKeywords(Words(25));
  ASSERT_EQ(twenty.size(), kMaxKeywords);
  EXPECT_EQ(twenty.back(), "W19");
  EXPECT_EQ(SplitKeywords(" " + Words(25)).back(), "W18") << "the empty keyword takes a place";
}

class DescriptionSearchMap : public ::testing::Test {
 protected:
  // 5/-3 has two lines holding "shop", so a location is shown once with its later matching line.
  // The lists at -180/0 and 180/0 are kept apart, and 180/180 is the last cell searched.
  void SetUp() override {
    map.SetLines(5, -3, {"Old shop", "nothing", "shop of arms", "end"});
    map.SetLines(-2, 7, {"Ruins of the Bank"});
    map.SetLines(3, 3, {"crossroad"});
    map.AddLine(0, 0, W(u8"ёлка у дороги"));
    map.AddLine(0, 1, W(u8"Шахта Ёж"));
    map.SetLines(-180, 0, {"edge camp"});
    map.SetLines(180, 0, {"far side"});
    map.SetLines(180, 180, {"corner"});
  }
  // Keeps only what the result list shows, so each case can list its expected rows directly.
  Found Search(const Cp1251& query) const {
    Found rows;
    for (const TFoundLocation& f : FindDescriptions(map, SplitKeywords(query)))
      rows.push_back(TRow{f.X, f.Y, f.ShownLine()});
    return rows;
  }
  TMap map;
};

TEST_F(DescriptionSearchMap, Matching) {
  const Found shop = {{5, -3, "SHOP OF ARMS"}};
  struct Case {
    const char* name;
    Cp1251 query;
    Found found;
  };
  const Case cases[] = {
      {"two matching lines: the later one, once", "shop", shop},
      {"mixed case", "ShOP", shop},
      {"inside a longer word", "road", {{3, 3, "CROSSROAD"}}},
      {"Cyrillic typed in lower case", W(u8"шахта"), {{0, 1, W(u8"ШАХТА ЁЖ")}}},
      {"yo typed in lower case finds upper case", W(u8"ёж"), {{0, 1, W(u8"ШАХТА ЁЖ")}}},
      {"Cyrillic yo typed in upper case", W(u8"ЁЛК"), {{0, 0, W(u8"ЁЛКА У ДОРОГИ")}}},
      {"any keyword, by X and then by Y", W(u8"bank  edge ruins дор"),
       {{-180, 0, "EDGE CAMP"}, {-2, 7, "RUINS OF THE BANK"}, {0, 0, W(u8"ЁЛКА У ДОРОГИ")}}},
      {"the lists at -180 and 180 are separate", "far", {{180, 0, "FAR SIDE"}}},
      {"the last column and row are searched", "corner", {{180, 180, "CORNER"}}},
      {"keywords with the same first letter", "roam road", {{3, 3, "CROSSROAD"}}},
      {"a keyword longer than the rest of the line", "crossroads", {}},
      {"no match", "castle", {}},
      {"no match of many keywords", "castle moat keep tower", {}},
      {"empty query", "", {}},
      {"spaces only", "    ", {}},
      {"an empty keyword matches nothing", " castle", {}},
      {"the twentieth word counts", Words(19) + "shop", shop},
      {"the twenty-first does not", Words(20) + "shop", {}},
  };
  // Results come ordered by X and then by Y, whichever keyword matched: -180/0, then -2/7, then
  // 0/0.
  for (const Case& c : cases) EXPECT_EQ(Search(c.query), c.found) << c.name;
}

}  // namespace
}  // namespace vr
