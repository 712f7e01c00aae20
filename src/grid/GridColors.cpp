/*
 * Converts colours to text and back through one table of names, searched from the front in both
 * directions. Writing falls back to a "$" number when no name has the colour; reading tries the
 * names first and then the number. Since the first match wins, the table's order decides which
 * name a shared value is written with.
 */
#include "GridColors.h"

#include <array>

namespace kavlora {

std::span<const NamedColor> ColorNames() {
    // Black belongs to clBlack, clBtnText, clWindowText and clInfoText and is written as clBlack
    // because that stands first. The table is static, so the returned span stays valid.
    static const std::array<NamedColor, 32> names{{
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen},
        {"clSkyBlue", clSkyBlue},
        {"clCream", clCream},
        {"clMedGray", clMedGray},
        {"clBtnFace", clBtnFace},
        {"clBtnHighlight", clBtnHighlight},
        {"clBtnShadow", clBtnShadow},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
        {"clBtnText", clBtnText},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clInfoBk", clInfoBk},
        {"clInfoText", clInfoText},
    }};
    return names;
}

QString ColorToString(const QColor& color) {
    // rgb() always reports full opacity, so transparency plays no part in the match.
    const QRgb rgb = color.rgb();
    for (const NamedColor& named : ColorNames())
        if (named.color.rgb() == rgb) return QLatin1String(named.name);
    const unsigned value = (static_cast<unsigned>(color.blue()) << 16) |
                           (static_cast<unsigned>(color.green()) << 8) |
                           static_cast<unsigned>(color.red());
    return QLatin1Char('$') + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

std::optional<QColor> ColorFromString(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const NamedColor& named : ColorNames())
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return named.color;
    // One to eight digits may follow the "$", which fits 32 bits; short forms fill from the red
    // end, so "$FF" is pure red.
    if (!trimmed.startsWith(QLatin1Char('$')) || trimmed.size() < 2 || trimmed.size() > 9) return std::nullopt;
    bool ok = false;
    const unsigned value = trimmed.mid(1).toUInt(&ok, 16);
    // The highest byte selects system palettes elsewhere; only plain RGB here.
    if (!ok || value > 0xFFFFFFu) return std::nullopt;
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace kavlora
