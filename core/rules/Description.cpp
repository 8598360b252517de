/*
 * Converts between a memo box's text and stored lines, and drops lines that other lines contain.
 */
#include "core/rules/Description.h"

namespace vr {

std::vector<Cp1251> SplitMemoText(const Cp1251& text) {
  std::vector<Cp1251> lines;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    if (nl == Cp1251::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

Cp1251 JoinMemoText(const std::vector<std::string_view>& lines) {
  Cp1251 text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  // {"a", ""} joins to "a\n" and becomes "a\n\n" here, which SplitMemoText turns back into "a" and
  // "".
  if (!lines.empty() && lines.back().empty()) text += '\n';
  return text;
}

std::vector<Cp1251> BlankContainedLines(std::vector<Cp1251>& lines) {
  const size_t n = lines.size();
  std::vector<Cp1251> upper(n);
  for (size_t i = 0; i < n; ++i) upper[i] = UpperCaseLatin(lines[i]);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      // Equal lines: the earlier one blanks the later one. The blank " " is then too short to
      // contain the earlier one.
      if (j == i || upper[j].empty() || upper[j].size() > upper[i].size()) continue;
      if (upper[i].find(upper[j]) != Cp1251::npos) {
        lines[j] = " ";
        upper[j] = " ";
      }
    }
  }
  std::vector<Cp1251> kept;
  for (const Cp1251& line : lines)
    if (line != " ") kept.push_back(line);
  return kept;
}

}  // namespace vr
