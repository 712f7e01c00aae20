// The typing rules of the search field and the in-place editor, and the
// footer band's colours and height, case by case.
#include <gtest/gtest.h>

#include "FooterRules.h"
#include "GridInputRules.h"

namespace kavlora {
namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// A sign counts as leading while nothing has been stored yet. That is why the blanks in "  -5 TL"
// do not cost the minus, and why the second minus of "--5" is dropped: by then the first one is
// stored.
TEST(GridInputRulesTest, NumericInputKeepsASignDigitsAndOneDecimalComma) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"1234", "1234"},        {"-12,5", "-12,5"},       {"+7", "+7"},
        {"1.234.567,89", "1234567,89"},  // grouping dots go
        {"1,2,3", "1,23"},        // only the first comma
        {"12-3", "123"},          // a sign after the start goes
        {"  -5 TL", "-5"},        // blanks before the sign are not its start
        {"abc", ""},              {"", ""},
        {"--5", "-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReduceNumericInput(S(c.typed)), S(c.stored)) << c.typed;
}

// Blanks turn into zeros place by place, so " 1. 2.2024" keeps its shape and becomes 01.02.2024.
// The clear flag depends on finding a digit above zero: a lone 1 in the year is enough to keep the
// input, even with day and month 00. Empty input clears too, but its text stays empty and is not
// filled up to 00.00.0000.
TEST(GridInputRulesTest, DateInputBlanksBecomeZeroAndNothingAboveZeroClears) {
    const struct {
        const char* typed;
        bool clear;
        const char* text;
    } cases[] = {
        {"01.02.2024", false, "01.02.2024"},
        {" 1. 2.2024", false, "01.02.2024"},
        {"  .  .    ", true, "00.00.0000"},
        {"00.00.0000", true, "00.00.0000"},
        {"", true, ""},
        {"  .  .   1", false, "00.00.0001"},
    };
    for (const auto& c : cases) {
        const DateInput input = DateInputText(S(c.typed));
        EXPECT_EQ(input.clear, c.clear) << c.typed;
        EXPECT_EQ(input.text, S(c.text)) << c.typed;
    }
}

// Old dots are removed before new ones are set, so "1.23.4" is read as 1234 and shown as 1.234.
// Digits after the comma are left alone, and a minus does not count towards a group of three.
TEST(GridInputRulesTest, ThousandsAreGroupedInTheIntegerPartOnly) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1234567", "1.234.567"}, {"-1234567,891", "-1.234.567,891"}, {"123", "123"},
        {"1.23.4", "1.234"},      // dots typed so far are redone
        {",12345", ",12345"},     {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupThousands(S(c.typed)), S(c.shown)) << c.typed;
}

// The typed text covers as many characters of the current value as it has itself, from the left
// or, when right-aligned, from the right. "2" over "1000,5" therefore replaces the 1 or the final
// 5.
TEST(GridInputRulesTest, SearchTextOfFieldsThatAreNotStrings) {
    const struct {
        const char* current;
        const char* typed;
        bool rightAligned;
        const char* wanted;
    } cases[] = {
        {"1000,5", "2", false, "2000,5"},
        {"1000,5", "2", true, "1000,2"},
        {"12", "345", true, "345"},  // longer than the value: as typed
        {"", "7", false, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchTextOver(S(c.current), S(c.typed), c.rightAligned), S(c.wanted)) << c.current << " " << c.typed;
}

// Text fields refuse control characters such as the tab but take letters outside ASCII; the other
// kinds take digits or the separator that belongs to them.
TEST(GridInputRulesTest, SearchFieldAcceptsByKindOfField) {
    EXPECT_TRUE(SearchFieldAccepts(InputKind::Text, QChar(u'ş')));
    EXPECT_TRUE(SearchFieldAccepts(InputKind::Number, QLatin1Char('7')));
    EXPECT_TRUE(SearchFieldAccepts(InputKind::Number, QLatin1Char(',')));
    EXPECT_FALSE(SearchFieldAccepts(InputKind::Number, QLatin1Char('a')));
    EXPECT_TRUE(SearchFieldAccepts(InputKind::Date, QLatin1Char('.')));
    EXPECT_FALSE(SearchFieldAccepts(InputKind::Date, QLatin1Char('x')));
    EXPECT_FALSE(SearchFieldAccepts(InputKind::Text, QChar(u'\t')));
}

TEST(FooterRulesTest, BevelColours) {
    const auto lowered = FooterBevelColors(bvLowered);
    // The result is optional, so the test has to stop here before the colours are read through it.
    ASSERT_TRUE(lowered);
    EXPECT_EQ(lowered->topLeft, clBtnShadow);
    EXPECT_EQ(lowered->bottomRight, clBtnHighlight);
    for (TBevelCut cut : {bvRaised, bvSpace}) {
        const auto reversed = FooterBevelColors(cut);
        ASSERT_TRUE(reversed);
        EXPECT_EQ(reversed->topLeft, clBtnHighlight);
        EXPECT_EQ(reversed->bottomRight, clBtnShadow);
    }
    // No bevel is reported as an empty result, not as a pair of neutral colours.
    EXPECT_FALSE(FooterBevelColors(bvNone));
}

// A band without any lines still gets the height of one: 17 + 6 = 23 for both 0 and 1, and 3 × 17
// + 6 = 57 for three.
TEST(FooterRulesTest, BandHeightIsTheMostLinesTimesTheRowHeightPlusSix) {
    EXPECT_EQ(FooterBandHeight(17, 0), 23);
    EXPECT_EQ(FooterBandHeight(17, 1), 23);
    EXPECT_EQ(FooterBandHeight(17, 3), 57);
}

}  // namespace
}  // namespace kavlora
