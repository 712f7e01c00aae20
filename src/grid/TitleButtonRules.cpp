/*
 * Decides which title buttons are down, which sort glyph a title shows and where, and how widths
 * and leftover height are shared out. Only SetTitleButtonState changes its caller's data, and it
 * returns whether a state flipped; the others just compute results.
 */
#include "TitleButtonRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kavlora {

bool SetTitleButtonState(std::vector<bool>& states, TTitleBtnStyle style, int col, bool down) {
    if (col < 0 || col >= static_cast<int>(states.size())) return false;
    const auto at = static_cast<std::size_t>(col);
    bool changed = false;
    // These styles release the other buttons even when the call itself lifts one.
    if (style == tbOneFix || style == tbTraceSelect) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (i != at && states[i]) states[i] = false, changed = true;
    }
    // Under this style the last button still down refuses to be released.
    if (!down && style == tbDisallowAllUp) {
        bool otherDown = false;
        for (std::size_t i = 0; i < states.size(); ++i) otherDown = otherDown || (i != at && states[i]);
        if (!otherDown) return changed;
    }
    if (states[at] != down) states[at] = down, changed = true;
    return changed;
}

SortGlyph SortGlyphFor(bool descending, bool titlePressed) {
    if (descending) return titlePressed ? SortGlyph::InvertedUp : SortGlyph::Up;
    return titlePressed ? SortGlyph::InvertedDown : SortGlyph::Down;
}

const char* SortGlyphName(SortGlyph glyph) {
    switch (glyph) {
    case SortGlyph::Up: return "SORTUP";
    case SortGlyph::Down: return "SORTDOWN";
    case SortGlyph::InvertedUp: return "ISORTUP";
    case SortGlyph::InvertedDown: return "ISORTDOWN";
    }
    return "";
}

QPoint SortGlyphPos(const QRect& cell) {
    // In a cell at 0, 0 of 100 by 20, the glyph goes to x 89 and y 6, as 6.5 rounds to the even 6.
    const int right = cell.x() + cell.width();
    const int bottom = cell.y() + cell.height();
    // Ties go to the even neighbour: lrint rounds in the current (default, to nearest even) mode.
    return {right - 11, static_cast<int>(std::lrint((bottom - 7) / 2.0))};
}

std::vector<int> FillWidths(std::span<const int> widths, int available, int start) {
    std::vector<int> result(widths.begin(), widths.end());
    const long long sum = std::accumulate(widths.begin(), widths.end(), 0LL);
    if (result.empty() || sum <= 0) return result;
    const int count = static_cast<int>(result.size());
    const double factor = static_cast<double>(available) / static_cast<double>(sum);
    // The second modulo brings a negative start into range: -1 of 5 columns becomes 4.
    start = ((start % count) + count) % count;
    // The shown columns in the order their widths are handed out; the last takes the rest.
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (const int col = (start + i) % count; widths[static_cast<std::size_t>(col)] > 0) order.push_back(col);
    // Widths 30, 0, 41 stretched to 100 from start 0 give 42, 0, 58: the last shown column takes
    // what truncation left over. From start 2 they give 43, 0, 57.
    int handedOut = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto col = static_cast<std::size_t>(order[k]);
        int width = k + 1 == order.size() ? available - handedOut
                                          : static_cast<int>(std::trunc(widths[col] * factor));
        // A shown column never drops to 0, which would make it count as hidden in the next call.
        if (width < 1) width = 2;
        result[col] = width;
        handedOut += width;
    }
    return result;
}

int BackOrderSpace(int rowsArea, int rows, int rowHeight) {
    // An area of 300 with 10 rows of 17 leaves 130; overfull areas give 0.
    return std::max(0, rowsArea - std::max(rows, 0) * std::max(rowHeight, 0));
}

}  // namespace kavlora
