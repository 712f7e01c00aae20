/*
 * Maps a bevel cut to its edge colours and a line count to the band's height.
 */
#include "FooterRules.h"

#include <algorithm>

namespace kavlora {

std::optional<BevelColors> FooterBevelColors(TBevelCut cut) {
    switch (cut) {
    case bvNone:
        return std::nullopt;
    case bvLowered:
        return BevelColors{clBtnShadow, clBtnHighlight};
    case bvRaised:
    case bvSpace:
        return BevelColors{clBtnHighlight, clBtnShadow};
    }
    return std::nullopt;
}

// Rows of 17 give 23 without footer lines and 40 with two.
int FooterBandHeight(int defaultRowHeight, int mostFooterLines) {
    return std::max(defaultRowHeight, mostFooterLines * defaultRowHeight) + 6;
}

}  // namespace kavlora
