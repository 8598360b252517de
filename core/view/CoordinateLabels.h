#pragma once

namespace vr {

// The coordinate labels round the main map: row numbers in a strip down the
// map image's left side, column numbers in a strip along its top. The first
// column and row begin where the strips end.
inline constexpr int kLabelMarginLeft = 31;  // the row labels' strip
inline constexpr int kLabelMarginTop = 19;   // the column labels' strip

// Horizontal shift of a column label of the value n from its column's left
// pixel, so that numbers of any width sit over their column.
int LabelShift(int n);

}  // namespace vr
