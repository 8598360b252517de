#include "core/rules/DescriptionSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace vr {
namespace {

// What follows a keyword is cut to this many characters.
constexpr size_t kMaxRest = 999;

// The keywords of one search, looked for in the lines as they are stored:
// upper-casing every line first took several times longer than reading the
// lines at all.
class TKeywordSet {
 public:
  explicit TKeywordSet(const std::vector<Cp1251>& keywords) {
    Cp1251 every(256, '\0');
    for (int b = 0; b < 256; ++b) every[b] = static_cast<char>(b);
    every = UpperCaseLocale(every);
    std::copy(every.begin(), every.end(), upper_.begin());
    for (const Cp1251& k : keywords) {
      if (k.empty()) continue;
      const uint32_t bit = uint32_t{1} << words_.size();
      words_.push_back(k);
      for (int b = 0; b < 256; ++b) {
        if (upper_[b] != static_cast<unsigned char>(k[0])) continue;
        if (starts_[b] == 0) firsts_.push_back(static_cast<char>(b));
        starts_[b] |= bit;
      }
    }
  }
  bool empty() const { return words_.empty(); }

  // Whether the line, upper-cased, holds any of the keywords.
  bool FoundIn(std::string_view line) const {
    // memchr passes over the bytes that begin no keyword far quicker than a
    // look at every byte, as long as there are only a few bytes to look for
    // (a query of one or two words); beyond that one pass over the line wins.
    if (firsts_.size() > kMemchrFirsts) {
      for (size_t i = 0; i < line.size(); ++i)
        if (StartsAt(line, i)) return true;
      return false;
    }
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char first : firsts_) {
      for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, first, end - p)));
           ++p)
        if (StartsAt(line, p - begin)) return true;
    }
    return false;
  }

 private:
  static constexpr size_t kMemchrFirsts = 4;

  // Whether a keyword begins at line[i].
  bool StartsAt(std::string_view line, size_t i) const {
    for (uint32_t m = starts_[static_cast<unsigned char>(line[i])]; m != 0; m &= m - 1) {
      const std::string_view w = words_[std::countr_zero(m)];
      if (w.size() <= line.size() - i && SameAt(line.data() + i, w)) return true;
    }
    return false;
  }
  bool SameAt(const char* text, std::string_view word) const {
    for (size_t j = 0; j < word.size(); ++j)
      if (upper_[static_cast<unsigned char>(text[j])] != static_cast<unsigned char>(word[j]))
        return false;
    return true;
  }

  static_assert(kMaxKeywords <= 32, "one bit per keyword");
  std::array<unsigned char, 256> upper_{};
  std::array<uint32_t, 256> starts_{};  // the keywords each byte can begin
  std::vector<char> firsts_;            // the bytes that begin any keyword
  std::vector<std::string_view> words_;
};

}  // namespace

std::vector<Cp1251> SplitKeywords(std::string_view query) {
  std::vector<Cp1251> keywords;
  const Cp1251 upper = UpperCaseLocale(query);
  std::string_view rest = upper;
  while (!rest.empty() && keywords.size() < kMaxKeywords) {
    const size_t space = rest.find(' ');
    const size_t taken = space == std::string_view::npos ? rest.size() : space + 1;
    keywords.emplace_back(Trim(rest.substr(0, taken)));
    rest = Trim(rest.substr(taken, kMaxRest));
  }
  return keywords;
}

std::vector<TFoundLocation> FindDescriptions(const TMap& map, const std::vector<Cp1251>& keywords) {
  const TKeywordSet words(keywords);
  if (words.empty()) return {};
  // The lists lie row by row in memory, as the map file holds them; going
  // down the columns instead made the search several times slower. Counting
  // the matches of each column lets each go straight to its place after.
  std::vector<TFoundLocation> byRow;
  std::array<size_t, kSide + 1> columnStart{};
  for (int y = kMinCoord; y <= kMaxCoord; ++y) {
    for (int x = kMinCoord; x <= kMaxCoord; ++x) {
      std::string_view last;
      bool matched = false;
      for (const std::string_view line : map.Lines(x, y)) {
        if (words.FoundIn(line)) {
          last = line;
          matched = true;
        }
      }
      if (!matched) continue;
      byRow.push_back(TFoundLocation{x, y, last});
      ++columnStart[x - kMinCoord + 1];
    }
  }
  std::partial_sum(columnStart.begin(), columnStart.end(), columnStart.begin());
  std::vector<TFoundLocation> found(byRow.size());
  for (const TFoundLocation& f : byRow) found[columnStart[f.X - kMinCoord]++] = f;
  return found;
}

}  // namespace vr
