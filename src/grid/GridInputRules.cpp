/*
 * Filters and rewrites text as it is typed, using functions that depend on their arguments alone.
 * The decimal comma and thousands point are those of the display format, so typed and shown
 * numbers follow the same conventions.
 */
#include "GridInputRules.h"

#include "DisplayFormat.h"

namespace kavlora {
namespace {

bool IsSign(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+'); }

}  // namespace

bool SearchFieldAccepts(InputKind kind, QChar c) {
    switch (kind) {
    case InputKind::Text:
        return c.isPrint();
    case InputKind::Number:
        return c.isDigit() || IsSign(c) || c == kDecimalComma || c == kThousandsPoint;
    case InputKind::Date:
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char(' ');
    }
    return false;
}

QString SearchTextOver(const QString& current, const QString& typed, bool rightAligned) {
    if (typed.size() >= current.size()) return typed;
    // "15" over "01.05.2024" gives "15.05.2024"; right-aligned, "75" over "1.250" gives "1.275".
    return rightAligned ? current.left(current.size() - typed.size()) + typed : typed + current.mid(typed.size());
}

QString ReduceNumericInput(const QString& text) {
    QString reduced;
    const QString trimmed = text.trimmed();
    bool decimalSeen = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (i == 0 && IsSign(c))
            reduced += c;
        else if (c.isDigit())
            reduced += c;
        else if (c == kDecimalComma && !decimalSeen) {
            reduced += c;
            decimalSeen = true;
        }
    }
    return reduced;
}

DateInput DateInputText(const QString& text) {
    DateInput input;
    input.text = text;
    input.text.replace(QLatin1Char(' '), QLatin1Char('0'));
    // Stays true for an empty text and for a blank date mask: "." sorts below "0". A ":" sorts
    // above it, so "00:00" is kept as a value.
    input.clear = true;
    for (const QChar c : input.text)
        if (c > QLatin1Char('0')) input.clear = false;
    return input;
}

QString GroupThousands(const QString& text) {
    QString plain = text;
    plain.remove(kThousandsPoint);
    // Only the integer part is grouped: the digits before the decimal comma.
    const qsizetype decimal = plain.contains(kDecimalComma) ? plain.indexOf(kDecimalComma) : plain.size();
    // Skipping to the first digit leaves a sign in front untouched; without digits the middle part
    // is empty.
    qsizetype start = 0;
    while (start < decimal && !plain[start].isDigit()) ++start;
    qsizetype end = start;
    while (end < decimal && plain[end].isDigit()) ++end;
    return plain.left(start) + GroupDigits(plain.mid(start, end - start)) + plain.mid(end);
}

}  // namespace kavlora
