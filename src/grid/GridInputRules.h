#pragma once

#include <QChar>
#include <QString>

namespace kavlora {

// What the grid accepts while a value is typed: in the incremental-search
// field and in the in-place editor. Free of widgets so that each rule can be
// checked case by case.

/// How a field's text is typed.
enum class InputKind { Text, Number, Date };

/// Whether the search field takes `c` for a field of `kind`: any printable
/// character for text; digits, sign, "," and "." for numbers; digits and the
/// separators of a date and time for dates.
bool SearchFieldAccepts(InputKind kind, QChar c);

/// The text searched for in a field that is not a string: `typed` replaces
/// the beginning of `current` (its end when `rightAligned`); a typed text at
/// least as long as `current` is searched as it stands.
QString SearchTextOver(const QString& current, const QString& typed, bool rightAligned);

/// A typed number reduced to what is stored: a leading sign when the first
/// non-blank character is one, then the digits and the first decimal comma;
/// everything else is dropped ("1.234,5,6" gives "1234,56").
QString ReduceNumericInput(const QString& text);

/// A typed date or time after the grid's rule: every blank becomes "0", and
/// a text with no character above "0" clears the field.
struct DateInput {
    bool clear = false;  ///< the field becomes null
    QString text;        ///< the text to read when not `clear`
};
DateInput DateInputText(const QString& text);

/// A number being typed with "." between the thousands of its integer part
/// (the dots typed so far are dropped first): "-1234567,891" gives
/// "-1.234.567,891". Only digits are grouped; other text is kept in place.
QString GroupThousands(const QString& text);

}  // namespace kavlora
