#include "DesignFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace kavlora {
namespace {

constexpr int kDesignPixels = 11;

/// What the layouts rely on, in pixels at the design height.
struct FontMetrics {
    int digit = 0;      ///< the widest digit, regular
    int boldDigit = 0;  ///< the widest digit, bold: the grids show numbers in bold
    int average = 0;    ///< the average letter width as dialog units count it
    int height = 0;     ///< line height
};

/// "MS Sans Serif" 8 at 96 dpi.
constexpr FontMetrics kDesignMetrics{6, 6, 6, 13};

/// `family` empty: the default font.
QFont SizedFont(const QString& family, int pixels, bool bold) {
    QFont font;
    if (!family.isEmpty()) {
        font.setFamily(family);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

int WidestDigit(const QFontMetrics& metrics) {
    int widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

FontMetrics Measure(const QString& family) {
    const QFontMetrics regular(SizedFont(family, kDesignPixels, false));
    const QFontMetrics bold(SizedFont(family, kDesignPixels, true));
    const int letters = regular.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The rounding of dialog base units.
    return {WidestDigit(regular), WidestDigit(bold), (letters / 26 + 1) / 2, regular.height()};
}

/// How far `measured` is from the design: first whether any width exceeds
/// it (a wider font cuts texts), then the sum of the differences.
std::tuple<bool, int> Distance(const FontMetrics& measured) {
    const FontMetrics& design = kDesignMetrics;
    const bool wider = measured.digit > design.digit || measured.boldDigit > design.boldDigit ||
                       measured.average > design.average;
    const int sum = std::abs(measured.digit - design.digit) + std::abs(measured.boldDigit - design.boldDigit) +
                    std::abs(measured.average - design.average) + std::abs(measured.height - design.height);
    return {wider, sum};
}

}  // namespace

QStringList DesignFontCandidates() {
    // fonts-liberation2, fonts-croscore, fonts-urw-base35, fonts-dejavu-core.
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
            QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
}

QString ChooseDesignFamily(const QStringList& candidates) {
    const QStringList installed = QFontDatabase::families();
    QString best;
    std::tuple<bool, int> bestDistance;
    for (const QString& family : candidates) {
        if (!installed.contains(family, Qt::CaseInsensitive)) continue;
        const std::tuple<bool, int> distance = Distance(Measure(family));
        if (best.isEmpty() || distance < bestDistance) {
            best = family;
            bestDistance = distance;
        }
    }
    return best;
}

QFont DesignFont(int pixels, bool bold) {
    // Measured once: the installed fonts do not change while the program runs.
    static const QString family = ChooseDesignFamily(DesignFontCandidates());
    return SizedFont(family, pixels, bold);
}

}  // namespace kavlora
