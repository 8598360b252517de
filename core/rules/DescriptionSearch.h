#pragma once
#include <string_view>
#include <vector>

#include "core/base/Text.h"
#include "core/map/TMap.h"

// Finding locations by words of their description lines.
namespace vr {

inline constexpr size_t kMaxKeywords = 20;

// The keywords of a query, upper-cased: split at single spaces, each trimmed,
// and what follows a keyword cut to 999 characters before it is split
// further. Words after the twentieth are dropped. A space at the very start
// gives an empty keyword, which takes its place among the twenty but never
// matches.
std::vector<Cp1251> SplitKeywords(std::string_view query);

// A listed location and the last of its lines that holds a keyword. The
// line is the map's own text, valid until the map is cleared; it is shown
// upper-cased, which is done only for the rows that are shown.
struct TFoundLocation {
  int X = 0, Y = 0;
  std::string_view Line;
  Cp1251 ShownLine() const { return UpperCaseLocale(Line); }
};

// Every location with a line that holds any keyword anywhere, letter case
// aside, in the order X and then Y over -180..180 (the lists at -180 and 180
// are separate lists here, as in the map file).
std::vector<TFoundLocation> FindDescriptions(const TMap& map, const std::vector<Cp1251>& keywords);

}  // namespace vr
