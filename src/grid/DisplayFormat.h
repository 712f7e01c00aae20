#pragma once

#include <QString>

#include "DateValue.h"

namespace kavlora {

// How the grid writes values, always with the Turkish conventions: decimal
// comma, "." between thousands, dates day.month.year.

inline const QChar kDecimalComma = QLatin1Char(',');
inline const QChar kThousandsPoint = QLatin1Char('.');

/// `digits` with a "." before every group of three from the right: "1234567" gives "1.234.567".
QString GroupDigits(const QString& digits);

/// `value` by a numeric display pattern: "0" a digit always written, "#" a
/// digit written when significant, "." the decimal point, "," anywhere before
/// it thousands grouping; other characters are copied. ",0.00" writes 1234.5
/// as "1.234,50". A pattern with ";" uses its second section for negative
/// numbers (without sign) and its third for zero.
QString FormatFloat(const QString& pattern, double value);

/// A number without pattern: up to 15 significant digits, no grouping,
/// exponent form only beyond them ("1234,5", "0", "-0,25").
QString FloatText(double value);

/// "dd.MM.yyyy", followed by " hh:mm:ss" when the time of day is not midnight.
QString DateTimeText(DateValue value);

/// `value` by a date pattern of the letters d, m, y, h, n (minutes), s with
/// "dd.mm.yyyy"-style repetition; other characters and quoted text are copied.
/// An empty pattern gives DateTimeText.
QString FormatDateTime(const QString& pattern, DateValue value);

}  // namespace kavlora
