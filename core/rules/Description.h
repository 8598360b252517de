#pragma once
#include <string>
#include <vector>

#include "core/base/Text.h"

namespace vr {

// The memo's text as the user typed it, one entry per line break; the empty
// line after a final line break is no line.
std::vector<Cp1251> SplitMemoText(const Cp1251& text);

// Replaces by a single space every line that another line contains, compared
// with the Latin letters upper-cased (equal lines: the later one goes). Empty
// lines are never contained. Returns the lines to store: all but the blanked.
std::vector<Cp1251> BlankContainedLines(std::vector<Cp1251>& lines);

}  // namespace vr
