#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Text.h"

namespace vr {

// The memo's text as the user typed it, one entry per line break; the empty
// line after a final line break is no line.
std::vector<Cp1251> SplitMemoText(const Cp1251& text);

// The memo's text for stored lines, such that SplitMemoText gives them back:
// the lines joined by line breaks, and one break more when the last line is
// empty (the box would otherwise show nothing of it).
Cp1251 JoinMemoText(const std::vector<std::string_view>& lines);

// Replaces by a single space every line that another line contains, compared
// with the Latin letters upper-cased (equal lines: the later one goes). Empty
// lines are never contained. Returns the lines to store: all but the blanked.
std::vector<Cp1251> BlankContainedLines(std::vector<Cp1251>& lines);

}  // namespace vr
