#pragma once

#include <QColor>
#include <optional>

#include "DAOColumn.h"

namespace kavlora {

// The footer band's arithmetic and colours, free of widgets.

/// The two colours of one bevel: along the top and left, along the bottom and right.
struct BevelColors {
    QColor topLeft;
    QColor bottomRight;
};
/// Lowered: shadow at top and left, highlight at bottom and right; raised
/// and space the other way round; none: no bevel.
std::optional<BevelColors> FooterBevelColors(TBevelCut cut);

/// The band's height: the default row height + 6, or the most footer lines
/// of any column × the default row height + 6 when that is larger.
int FooterBandHeight(int defaultRowHeight, int mostFooterLines);

/// How a footer cell (or the static footer) is framed.
struct FooterFrame {
    TBevelCut outer = bvRaised;
    TBevelCut inner = bvLowered;
    int bevelWidth = 1;
    int borderWidth = 1;
};

}  // namespace kavlora
