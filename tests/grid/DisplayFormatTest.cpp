/*
 * Pins the exact text that numbers and dates get for display, with and without a pattern. A table
 * drives the number patterns, while the remaining checks call each function directly. Dates are
 * doubles whose whole part counts days and whose fraction is the time of day, so adding a fraction
 * to a day count makes a moment.
 */
#include <gtest/gtest.h>

#include "DateValue.h"
#include "DisplayFormat.h"

namespace kavlora {
namespace {

struct NumberCase {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(DisplayFormatTest, NumbersFollowTheTurkishConventions) {
    // Patterns use a comma for grouping and a point for decimals; the output swaps them.
    // Semicolons part the sections for positive, negative and zero, so -3 under "0.00;(0.00)"
    // takes its brackets and no minus.
    const NumberCase cases[] = {
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", 0, "0,00"},
        {",0.00", -1234567.891, "-1.234.567,89"},
        {",0.00", 999.995, "1.000,00"},
        {",0.00", -0.001, "0,00"},  // no sign on a value that rounds to zero
        {"0.##", 2.5, "2,5"},
        {"0.##", 2, "2"},
        {"#.##", 0.25, ",25"},
        {"000", 7, "007"},
        {"#,##0", 1234567, "1.234.567"},
        {"0.00 TL", 3, "3,00 TL"},
        {"0.00;(0.00)", -3, "(3,00)"},
        {"0.00;-0.00;\"yok\"", 0, "yok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value).toStdString(), c.expected)
            << c.pattern << " " << c.value;
}

TEST(DisplayFormatTest, NumbersWithoutPatternKeepFifteenDigits) {
    EXPECT_EQ(FloatText(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(FloatText(0), QStringLiteral("0"));
    EXPECT_EQ(FloatText(-0.25), QStringLiteral("-0,25"));
    // The sum is 0.30000000000000004 as a double; rounding to fifteen digits drops the tail.
    EXPECT_EQ(FloatText(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(FloatText(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatText(1.5e-7), QStringLiteral("1,5E-7"));
}

TEST(DisplayFormatTest, DatesShowTheTimeOnlyWhenThereIsOne) {
    const double day = static_cast<double>(DaysFromCivil({2008, 3, 17}));
    EXPECT_EQ(DateTimeText(day), QStringLiteral("17.03.2008"));
    EXPECT_EQ(DateTimeText(day + (13 * 3600 + 5 * 60 + 9) / 86400.0), QStringLiteral("17.03.2008 13:05:09"));
    EXPECT_EQ(DateTimeText(day + 0.9999999), QStringLiteral("18.03.2008"));  // rounds to the next midnight
    EXPECT_EQ(DateTimeText(0), QStringLiteral("30.12.1899"));                // the zero date
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), day + 0.5), QStringLiteral("17.03.2008 12:00"));
    // Here m after d is the month, yet mm after h is the minutes: 18:00, not 18:03.
    EXPECT_EQ(FormatDateTime(QStringLiteral("d/m/yy 'saat' h:mm"), day + 0.75), QStringLiteral("17/3/08 saat 18:00"));
}

}  // namespace
}  // namespace kavlora
