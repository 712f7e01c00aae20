#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <span>

namespace kavlora {

// The named colours of the grid and its editors. The system colours are the
// values a default desktop gives them; nothing else in the grid invents one.

inline const QColor clBlack{0, 0, 0};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clOlive{128, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clPurple{128, 0, 128};
inline const QColor clTeal{0, 128, 128};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clRed{255, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clAqua{0, 255, 255};
inline const QColor clWhite{255, 255, 255};
inline const QColor clMoneyGreen{192, 220, 192};
inline const QColor clSkyBlue{166, 202, 240};
inline const QColor clCream{255, 251, 240};
inline const QColor clMedGray{160, 160, 164};

inline const QColor clBtnFace{240, 240, 240};
inline const QColor clBtnHighlight{255, 255, 255};
inline const QColor clBtnShadow{160, 160, 160};
inline const QColor cl3DDkShadow{105, 105, 105};
inline const QColor cl3DLight{227, 227, 227};
inline const QColor clBtnText{0, 0, 0};
inline const QColor clHighlight{0, 120, 215};
inline const QColor clHighlightText{255, 255, 255};
inline const QColor clWindow{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clInfoBk{255, 255, 225};
inline const QColor clInfoText{0, 0, 0};

struct NamedColor {
    const char* name;  ///< "clRed"
    QColor color;
};

/// Every named colour: the plain colours first, then the system colours, so a
/// value both share (white) is named by its plain name.
std::span<const NamedColor> ColorNames();

/// "clRed" for a named colour, otherwise "$" + 8 hex digits in the order
/// 00 blue green red ("$00336699" is red 0x99, green 0x66, blue 0x33).
QString ColorToString(const QColor& color);
/// The colour a name or a "$" value names (names ignore case); nothing when
/// the text names none.
std::optional<QColor> ColorFromString(const QString& text);

}  // namespace kavlora
