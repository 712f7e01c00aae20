#pragma once

// Rules of the grid's title buttons, sort glyph and stretched columns, free
// of widgets so that they can be checked case by case.

#include <QPoint>
#include <QRect>
#include <span>
#include <vector>

#include "DAOGrid.h"

namespace kavlora {

/// Sets the title button of column `col` in `states` (one per column, true =
/// down) by the rules of `style`: with tbOneFix and tbTraceSelect every other
/// down button goes up first; with tbDisallowAllUp a button goes up only when
/// another one is down. Returns whether any state changed. `col` out of
/// range changes nothing.
bool SetTitleButtonState(std::vector<bool>& states, TTitleBtnStyle style, int col, bool down);

/// Which of the four glyph bitmaps a sorted title shows.
enum class SortGlyph { Up, Down, InvertedUp, InvertedDown };
/// Ascending order shows the down-pointing glyph, descending the up-pointing
/// one; while a title is being pressed, their light-and-dark swapped forms.
SortGlyph SortGlyphFor(bool descending, bool titlePressed);
/// Resource names of the glyphs ("SORTUP", "SORTDOWN", "ISORTUP", "ISORTDOWN").
const char* SortGlyphName(SortGlyph glyph);

/// Top-left of the 9 × 7 sort glyph in a title cell (`cell` without its grid
/// lines): x = right − 11, y = (bottom − 7) / 2 rounded to the nearest
/// integer, halves to the even one (the default rounding of floating-point
/// arithmetic); right and bottom are the cell's exclusive edges.
QPoint SortGlyphPos(const QRect& cell);

/// Widths that make columns fill `available` pixels: each of `widths` is
/// scaled by available / sum; the widths are handed out in turn starting at
/// `start` (modulo the count, so the start moves on with each call the
/// caller makes), the last one handed out takes what remains. A width below
/// 1 becomes 2, so the sum can exceed `available` only when the columns
/// cannot be that narrow. Zero widths (hidden columns) stay 0; nothing to
/// scale (an empty list or a zero sum) returns `widths` unchanged.
std::vector<int> FillWidths(std::span<const int> widths, int available, int start);

/// The space the title row grows by so that `rows` rows of `rowHeight` sit at
/// the bottom of `rowsArea` (the height the rows have with the plain title
/// row); 0 when they fill it.
int BackOrderSpace(int rowsArea, int rows, int rowHeight);

}  // namespace kavlora
