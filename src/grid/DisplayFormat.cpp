/*
 * Turns numbers and day counts into display text under the control of small patterns. A numeric
 * pattern is split into its sections, the one that fits the value is taken apart into a
 * NumberPattern, and the magnitude is written from that, the sign being handled separately. Dates
 * are first split into calendar and clock parts, which are then padded into the fixed form or into
 * the runs of the pattern. Nothing is kept between calls, so a pattern is parsed again each time.
 */
#include "DisplayFormat.h"

#include <QStringList>
#include <cmath>

namespace kavlora {

namespace {

/// One section of a numeric pattern taken apart.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int integerZeros = 0;  ///< digits always written before the point
    // Trailing zeros are cut only down to this many decimals: "0.0#" gives 1 here and 2 in
    // decimalsMax.
    int decimalsMin = 0;
    int decimalsMax = 0;
    bool grouping = false;
};

// Walks the section once through three stages: before, inside and after the digits. The digits end
// at the first literal character, and placeholders behind it are plain text, so "0 0" gives one
// integer zero and the suffix " 0".
NumberPattern ParseNumberPattern(const QString& section) {
    NumberPattern pattern;
    bool inDigits = false, afterDigits = false, afterPoint = false;
    QChar quote;
    for (const QChar c : section) {
        // Inside quotes placeholders lose their meaning; a quote left open runs to the end of the
        // section.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else (afterDigits || inDigits ? pattern.suffix : pattern.prefix).append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            if (inDigits) afterDigits = true, inDigits = false;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#');
        if (!afterDigits && (placeholder || c == QLatin1Char('.') || c == QLatin1Char(','))) {
            inDigits = true;
            if (c == QLatin1Char('.')) afterPoint = true;
            else if (c == QLatin1Char(',')) pattern.grouping = pattern.grouping || !afterPoint;
            else if (afterPoint) {
                ++pattern.decimalsMax;
                // A "0" behind a "#" makes every decimal up to it fixed: ".#0" always writes two.
                if (c == QLatin1Char('0')) pattern.decimalsMin = pattern.decimalsMax;
            } else if (c == QLatin1Char('0')) {
                ++pattern.integerZeros;
            }
            continue;
        }
        if (inDigits) afterDigits = true, inDigits = false;
        (afterDigits ? pattern.suffix : pattern.prefix).append(c);
    }
    return pattern;
}

QString FormatMagnitude(const NumberPattern& pattern, double magnitude) {
    // Rounds to the most decimals first and trims zeros afterwards, so "0.##" writes 1.5 as "1,5"
    // and 2 as "2" without a comma.
    QString fixed = QString::number(magnitude, 'f', pattern.decimalsMax);
    QString integer = fixed.section(QLatin1Char('.'), 0, 0);
    QString decimals = fixed.section(QLatin1Char('.'), 1, 1);
    while (decimals.size() > pattern.decimalsMin && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    // Without a "0" before the point a zero integer part vanishes: "#.00" writes 0.5 as ",50".
    if (integer == QLatin1String("0") && pattern.integerZeros == 0) integer.clear();
    while (integer.size() < pattern.integerZeros) integer.prepend(QLatin1Char('0'));
    // Grouping follows the zero padding, so padded zeros are grouped as well: "0,000" writes 5 as
    // "0.005".
    if (pattern.grouping) integer = GroupDigits(integer);
    QString text = pattern.prefix + integer;
    if (!decimals.isEmpty()) text += kDecimalComma + decimals;
    return text + pattern.suffix;
}

// True below half a unit of the last decimal: with two decimals, 0.004 scales to 0.4 and counts as
// zero.
bool RoundsToZero(double value, int decimals) {
    return std::abs(value) * std::pow(10.0, decimals) < 0.5;
}

QString Pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

/// Date and time of day of a day count.
struct DateTimeParts {
    int year, month, day, hour, minute, second;
};

// The floor keeps the time of day positive before day 0 too: -0.25 is 18:00 on day -1.
DateTimeParts Split(DateValue value) {
    long days = static_cast<long>(std::floor(value));
    long seconds = std::lround((value - static_cast<double>(days)) * 86400.0);
    // Rounding to whole seconds can fill the day; the carry makes it midnight of the next day
    // instead of hour 24.
    if (seconds >= 86400) ++days, seconds -= 86400;
    const CivilDate date = CivilFromDays(days);
    return {date.year, date.month, date.day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

}  // namespace

QString GroupDigits(const QString& digits) {
    QString grouped;
    const int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        // The point goes where the digits left are a multiple of three: with 7 digits, before
        // indexes 1 and 4.
        if (i > 0 && (count - i) % 3 == 0) grouped.append(kThousandsPoint);
        grouped.append(digits[i]);
    }
    return grouped;
}

QString FormatFloat(const QString& pattern, double value) {
    if (!std::isfinite(value)) return FloatText(value);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    const NumberPattern positive = ParseNumberPattern(sections[0]);
    // Tested before the negative section, so a tiny negative value takes the zero text. The
    // decimals of the first section decide what counts as zero, and an empty section falls through
    // to the first.
    if (sections.size() > 2 && !sections[2].isEmpty() && RoundsToZero(value, positive.decimalsMax))
        return FormatMagnitude(ParseNumberPattern(sections[2]), 0);
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return FormatMagnitude(ParseNumberPattern(sections[1]), -value);
    const QString text = FormatMagnitude(positive, std::abs(value));
    // The minus is left out when only zeros would follow it: -0.001 under "0.00" is "0,00".
    return value < 0 && !RoundsToZero(value, positive.decimalsMax) ? QLatin1Char('-') + text : text;
}

QString FloatText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString text = QString::number(value, 'g', 15);
    const qsizetype exponent = text.indexOf(QLatin1Char('e'));
    if (exponent >= 0) {
        // "1e+20" → "1E20", "1e-05" → "1E-5"
        const QString mantissa = text.left(exponent);
        // Reading the exponent as a number drops its plus sign and leading zeros.
        const int power = text.mid(exponent + 1).toInt();
        text = mantissa + QLatin1Char('E') + QString::number(power);
    }
    return text.replace(QLatin1Char('.'), kDecimalComma);
}

QString DateTimeText(DateValue value) {
    const DateTimeParts parts = Split(value);
    QString text = Pad(parts.day, 2) + QLatin1Char('.') + Pad(parts.month, 2) + QLatin1Char('.') + Pad(parts.year, 4);
    if (parts.hour || parts.minute || parts.second)
        text += QLatin1Char(' ') + Pad(parts.hour, 2) + QLatin1Char(':') + Pad(parts.minute, 2) + QLatin1Char(':') +
                Pad(parts.second, 2);
    return text;
}

QString FormatDateTime(const QString& pattern, DateValue value) {
    if (pattern.isEmpty()) return DateTimeText(value);
    const DateTimeParts parts = Split(value);
    QString text;
    bool afterHour = false;  // "m" right after an hour means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(pattern[i], i + 1);
            text += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c) ++run;
        // For day, month and clock letters a single letter writes no leading zero, and longer runs
        // still pad to two digits.
        const int width = run >= 2 ? 2 : 1;
        if (c == QLatin1Char('d')) text += Pad(parts.day, width);
        else if (c == QLatin1Char('m')) text += Pad(afterHour ? parts.minute : parts.month, width);
        else if (c == QLatin1Char('y')) text += run <= 2 ? Pad(parts.year % 100, 2) : Pad(parts.year, 4);
        else if (c == QLatin1Char('h')) text += Pad(parts.hour, width);
        else if (c == QLatin1Char('n')) text += Pad(parts.minute, width);
        else if (c == QLatin1Char('s')) text += Pad(parts.second, width);
        else text += pattern.mid(i, run);
        // Separators leave the flag alone, so "hh:mm" reads minutes; another letter ends it, so in
        // "hh:nn mm" the last run is the month.
        if (c.isLetter()) afterHour = c == QLatin1Char('h');
        i += run;
    }
    return text;
}

}  // namespace kavlora
