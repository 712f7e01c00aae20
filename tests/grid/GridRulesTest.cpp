// The grid's arithmetic rules, case by case, and its named colours.
#include <gtest/gtest.h>

#include <vector>

#include "GridColors.h"
#include "GridRules.h"

namespace kavlora {
namespace {

TEST(GridRulesTest, EllipsisStripOnlyForTextWiderThanTheCell) {
    struct Case {
        int textWidth;
        int dotsWidth;
        std::optional<QRect> strip;  ///< expected; its "..." goes at left + 1, top + 2
    };
    // The cell spans x from 10 up to 60. A strip is the dots' width plus 2 and ends at the cell's
    // right edge: for 9 it is 11 wide and starts at 60 - 11 = 49. With dots of 51 it is 53 wide
    // and starts at 7, left of the cell itself, because the limit is dots narrower than 50 + 2 and
    // not a strip that fits inside.
    const QRect cell(10, 20, 50, 17);
    const Case cases[] = {
        {0, 9, std::nullopt},
        {50, 9, std::nullopt},                  // exactly as wide: fits
        {51, 9, QRect(49, 20, 11, 17)},         // one pixel too wide
        {400, 9, QRect(49, 20, 11, 17)},
        {51, 51, QRect(7, 20, 53, 17)},         // "..." narrower than width + 2
        {51, 52, std::nullopt},                 // "..." not narrower than width + 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.textWidth << " dots " << c.dotsWidth);
        const auto strip = EllipsisFor(cell, c.textWidth, c.dotsWidth);
        // Ends the test on a mismatch, so past the next line both optionals are known to hold a
        // strip.
        ASSERT_EQ(strip.has_value(), c.strip.has_value());
        if (!strip) continue;
        EXPECT_EQ(strip->strip, *c.strip);
        EXPECT_EQ(strip->textAt, QPoint(c.strip->left() + 1, c.strip->top() + 2));
    }
}

TEST(GridRulesTest, CellHintDecision) {
    struct Case {
        int columnWidth, visibleWidth, textWidth;
        bool leftAligned;
        bool hint;
    };
    // With the whole column in view, the text's width against the column's decides, and equal
    // widths already give a hint. With part of it scrolled out, the visible width takes over as
    // the limit, and text that is not left-aligned gets a hint at any width, as the 59 in 60 case
    // shows.
    const Case cases[] = {
        {100, 100, 99, true, false},   // whole cell in view, text fits
        {100, 100, 99, false, false},
        {100, 100, 100, true, true},   // as wide as the cell
        {100, 100, 101, true, true},
        {100, 60, 59, true, false},    // partly scrolled out, left-aligned text in view
        {100, 60, 59, false, true},    // right-aligned text may lie in the hidden part
        {100, 60, 60, true, true},     // wider than what is in view
        {100, 60, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columnWidth << "/" << c.visibleWidth << "/" << c.textWidth
                                          << (c.leftAligned ? " left" : " not left"));
        EXPECT_EQ(CellHintNeeded(c.columnWidth, c.visibleWidth, c.textWidth, c.leftAligned), c.hint);
    }
}

// A hint set on the column wins even when the caption fits easily, here 10 in 50. Without one the
// caption is its own hint from equal width upwards: 50 in 50 counts as not fitting, 49 does not
// need it.
TEST(GridRulesTest, TitleHintIsTheColumnHintOrACaptionThatDoesNotFit) {
    EXPECT_EQ(TitleHintText(QStringLiteral("Toplam"), QStringLiteral("Tutar"), 10, 50), QStringLiteral("Toplam"));
    EXPECT_EQ(TitleHintText({}, QStringLiteral("Tutar"), 51, 50), QStringLiteral("Tutar"));
    EXPECT_EQ(TitleHintText({}, QStringLiteral("Tutar"), 50, 50), QStringLiteral("Tutar"));
    EXPECT_EQ(TitleHintText({}, QStringLiteral("Tutar"), 49, 50), QString());
}

TEST(GridRulesTest, ShortenTitleDropsCharactersUntilItFits) {
    // Every character 10 pixels wide.
    const auto within = [](int width) {
        // The width is captured by value, because the returned predicate is used after the outer
        // lambda's call has ended.
        return [width](const QString& text) { return text.size() * 10 <= width; };
    };
    struct Case {
        const char* text;
        int width;
        const char* shown;
    };
    // Try i cuts i + 1 characters and adds three dots. "Hasta Adi" has 9 characters: at width 89,
    // i = 2 leaves "Hasta " plus dots, 90 pixels, which is still too wide, and i = 3 leaves
    // "Hasta..." at 80. The dots are the least that remains of a title that had to be cut, so they
    // are returned even at width 20, where their own 30 pixels do not fit. An empty title fits at
    // once and gets no dots.
    const Case cases[] = {
        {"Hasta Adi", 90, "Hasta Adi"},   // fits as it is
        {"Hasta Adi", 89, "Hasta..."},    // i = 1 gives 7 + 3 characters, i = 2 gives 9, i = 3 fits
        {"Hasta Adi", 80, "Hasta..."},
        {"Hasta Adi", 60, "Has..."},
        {"Hasta Adi", 20, "..."},         // stops after i = length
        {"AB", 10, "..."},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" in ") + std::to_string(c.width));
        EXPECT_EQ(ShortenTitle(QString::fromUtf8(c.text), within(c.width)), QString::fromUtf8(c.shown));
    }
}

// Both conditions are needed for the change: the title is wider than its cell and has no blank to
// wrap at. "Net Tutar" at 120 in 100 can break into two lines and keeps its alignment, and "Aktar"
// at 25 in 25 still fits. Drawing an overlong word from the left keeps its beginning readable.
TEST(GridRulesTest, OneWordTooWideIsDrawnFromTheLeft) {
    EXPECT_EQ(TitleTextAlignment(QStringLiteral("Kullanim"), 120, 100, Qt::AlignHCenter), Qt::AlignLeft);
    EXPECT_EQ(TitleTextAlignment(QStringLiteral("Net Tutar"), 120, 100, Qt::AlignHCenter), Qt::AlignHCenter);
    EXPECT_EQ(TitleTextAlignment(QStringLiteral("Sil"), 20, 25, Qt::AlignRight), Qt::AlignRight);
    EXPECT_EQ(TitleTextAlignment(QStringLiteral("Aktar"), 25, 25, Qt::AlignHCenter), Qt::AlignHCenter);
}

TEST(GridRulesTest, TitleRowHeightIsTheHighestWrappedTitle) {
    // The second argument adds four pixels for each unit to the highest title: 28 + 4 = 32, then
    // 28 + 8 = 36. In the third case 10 + 4 = 14 is below the row height, so 17 is used, and that
    // is also the result without any titles.
    EXPECT_EQ(TitleRowHeight(std::vector<int>{14, 28}, 1, 17), 32);
    EXPECT_EQ(TitleRowHeight(std::vector<int>{14, 28}, 2, 17), 36);
    EXPECT_EQ(TitleRowHeight(std::vector<int>{10}, 1, 17), 17);  // never below a data row
    EXPECT_EQ(TitleRowHeight(std::vector<int>{}, 1, 17), 17);
}

TEST(GridRulesTest, TitleFontChoice) {
    struct Case {
        bool own, set, multi;
        TitleFontSource source;
    };
    // The column's font needs both own and set. If either is missing, multi alone picks between
    // the grid's font and its title font, so own without set and set without own give the same
    // sources.
    const Case cases[] = {
        {true, true, true, TitleFontSource::Column},
        {true, true, false, TitleFontSource::Column},
        {true, false, true, TitleFontSource::GridFont},
        {true, false, false, TitleFontSource::GridTitleFont},
        {false, true, true, TitleFontSource::GridFont},
        {false, true, false, TitleFontSource::GridTitleFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.own << c.set << c.multi);
        EXPECT_EQ(TitleFontFor(c.own, c.set, c.multi), c.source);
    }
}

TEST(GridRulesTest, FittedWidthIsTheWidestContentPlusSix) {
    // Two pixels are added to each text before it is compared with the title, and six to the
    // winner. 55 + 2 = 57 beats 30 and gives 63; 29 + 2 = 31 just beats it and gives 37; 28 + 2 =
    // 30 only ties, giving 36 as with no rows at all.
    EXPECT_EQ(FitColumnWidth(std::vector<int>{40, 55}, 30), 63);  // text + 2 + 6
    EXPECT_EQ(FitColumnWidth(std::vector<int>{29}, 30), 37);
    EXPECT_EQ(FitColumnWidth(std::vector<int>{28}, 30), 36);      // the title is wider
    EXPECT_EQ(FitColumnWidth(std::vector<int>{}, 30), 36);
}

TEST(GridRulesTest, ScrollingByOneColumnStopsAtBothEnds) {
    // The arguments are the widths, the first column shown and, for scrolling right, the width in
    // view. A step right happens only while the columns from the first one on need more than that
    // width: from column 2 they need 150 of 120, from column 3 only 100, so it stays.
    const std::vector<int> widths{50, 50, 50, 50, 50};
    EXPECT_EQ(ScrollRightTarget(widths, 0, 120), 1);
    EXPECT_EQ(ScrollRightTarget(widths, 2, 120), 3);   // 150 pixels left to show
    EXPECT_EQ(ScrollRightTarget(widths, 3, 120), 3);   // the last column is in view
    EXPECT_EQ(ScrollRightTarget(widths, 0, 250), 0);   // everything in view
    EXPECT_EQ(ScrollLeftTarget(widths, 3), 2);
    EXPECT_EQ(ScrollLeftTarget(widths, 0), 0);

    const std::vector<int> hidden{50, 0, 50, 50};      // a hidden column is skipped
    EXPECT_EQ(ScrollRightTarget(hidden, 0, 60), 2);
    EXPECT_EQ(ScrollLeftTarget(hidden, 2), 0);
    // The only column to the left has no width, so there is nothing to scroll to and the position
    // is kept.
    EXPECT_EQ(ScrollLeftTarget(std::vector<int>{0, 50}, 1), 1);
}

TEST(GridRulesTest, HomeAndLeftStayOutOfFrozenColumns) {
    // The second argument is the number of frozen columns and the third the current column. Both
    // functions pass over columns of width zero and give back the current column when they find no
    // target outside the frozen ones. With two frozen, going left from 3 skips the hidden 2 and
    // would land on 1, so it stays at 3; with none frozen it does reach 1.
    const std::vector<int> widths{30, 30, 0, 30, 30};
    EXPECT_EQ(HomeColumnTarget(widths, 2, 4), 3);  // column 2 has no width
    EXPECT_EQ(HomeColumnTarget(widths, 0, 4), 0);
    EXPECT_EQ(HomeColumnTarget(widths, 9, 4), 4);  // nothing unfrozen
    EXPECT_EQ(LeftColumnTarget(widths, 2, 4), 3);
    EXPECT_EQ(LeftColumnTarget(widths, 2, 3), 3);  // would move into the frozen columns
    EXPECT_EQ(LeftColumnTarget(widths, 0, 3), 1);
    EXPECT_EQ(LeftColumnTarget(widths, 0, 0), 0);
}

TEST(GridRulesTest, SearchStartKeys) {
    EXPECT_TRUE(IsSearchStartKey(Qt::Key_A, Qt::NoModifier));
    EXPECT_TRUE(IsSearchStartKey(Qt::Key_7, Qt::NoModifier));
    EXPECT_TRUE(IsSearchStartKey(Qt::Key_7, Qt::KeypadModifier));
    // Plus starts a search only from the keypad, whereas digits do so from either place. Shift
    // rules a letter out as much as Ctrl and Alt do.
    EXPECT_TRUE(IsSearchStartKey(Qt::Key_Plus, Qt::KeypadModifier));
    EXPECT_FALSE(IsSearchStartKey(Qt::Key_Plus, Qt::NoModifier));
    EXPECT_FALSE(IsSearchStartKey(Qt::Key_A, Qt::ShiftModifier));
    EXPECT_FALSE(IsSearchStartKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_FALSE(IsSearchStartKey(Qt::Key_A, Qt::AltModifier));
    EXPECT_FALSE(IsSearchStartKey(Qt::Key_F1, Qt::NoModifier));
    EXPECT_FALSE(IsSearchStartKey(Qt::Key_Space, Qt::NoModifier));
}

TEST(GridRulesTest, RowLinesAreGrayOnASilverGrid) {
    EXPECT_EQ(RowLineColor(clWindow), clSilver);
    // Silver lines would vanish on a silver background, so this one colour gets a darker line.
    EXPECT_EQ(RowLineColor(clSilver), clGray);
}

TEST(GridColorsTest, NamesAndHexValues) {
    EXPECT_EQ(ColorToString(clRed), QStringLiteral("clRed"));
    EXPECT_EQ(ColorToString(clBtnFace), QStringLiteral("clBtnFace"));
    EXPECT_EQ(ColorToString(clWhite), QStringLiteral("clWhite"));  // plain names before system names
    // The hex form puts blue first and red in the lowest byte: red 99, green 66, blue 33 becomes
    // $00336699. This is also why $000000FF reads as red further down.
    EXPECT_EQ(ColorToString(QColor(0x99, 0x66, 0x33)), QStringLiteral("$00336699"));

    EXPECT_EQ(ColorFromString(QStringLiteral("clred")), clRed);
    EXPECT_EQ(ColorFromString(QStringLiteral("$000000FF")), clRed);
    EXPECT_EQ(ColorFromString(QStringLiteral("$00336699")), QColor(0x99, 0x66, 0x33));
    // Values above the 24 bits of a colour are refused, as are unknown names and a dollar sign
    // without digits; each gives an empty result instead of a default colour.
    EXPECT_FALSE(ColorFromString(QStringLiteral("$01000000")));
    EXPECT_FALSE(ColorFromString(QStringLiteral("clNoSuch")));
    EXPECT_FALSE(ColorFromString(QStringLiteral("$")));
    for (const NamedColor& named : ColorNames()) {
        SCOPED_TRACE(named.name);
        EXPECT_EQ(ColorFromString(QLatin1String(named.name)), named.color);
        // Compares the colours and not the names, since one colour can have several names and
        // ColorToString returns just one of them.
        EXPECT_EQ(ColorFromString(ColorToString(named.color)), named.color);
    }
}

}  // namespace
}  // namespace kavlora
