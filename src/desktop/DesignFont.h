#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kavlora {

/// The windows were laid out in pixels for "MS Sans Serif" 8 at 96 dpi, a
/// font no Linux desktop has. DesignFont is its stand-in: the installed sans
/// serif whose measured widths come nearest without being wider, so the fixed
/// widths of columns, combo boxes and buttons still hold their texts.
/// `pixels` is the design's font height (11 for 8 points, 12, 13).
/// Without any of the candidates the default font at that height.
QFont DesignFont(int pixels = 11, bool bold = false);

/// The fonts Debian packages that may stand in, in order of preference.
QStringList DesignFontCandidates();

/// Measures the installed fonts among `candidates` and returns the best
/// stand-in, or an empty name when none of them is installed. A font no wider
/// than the design font wins over a wider one; among those, the one whose
/// line height and widths come nearest; ties go to the earlier candidate.
QString ChooseDesignFamily(const QStringList& candidates);

}  // namespace kavlora
