/*
 * Checks the conversions between the text users type and the values the program stores: dates,
 * amounts, Turkish capitals, prescription kinds and the Windows-1254 code page. They are tables of
 * inputs and results run through one function at a time, with no shared state. Cp turns the UTF-8
 * literals into code page bytes before comparing.
 */
#include <gtest/gtest.h>

#include "Conversions.h"
#include "DateValue.h"
#include "TextCodec.h"

using namespace kavlora;

namespace {

DateValue Day(int year, int month, int day) { return DaysFromCivil({year, month, day}); }

// Unreadable text gives 0. With 2008 as the current year, two-digit years fall into 1958 to 2057:
// "57" becomes 2057 and "58" becomes 1958.
TEST(TextToDate, ReadsDayMonthYearWithAnySeparator) {
    struct Case {
        const char* text;
        DateValue expected;
    } cases[] = {
        {"17.03.2008", Day(2008, 3, 17)},
        {"17/03/2008", Day(2008, 3, 17)},
        {"17-3-2008", Day(2008, 3, 17)},
        {"17.03.2008 ", Day(2008, 3, 17)},  // one trailing blank is one trailing separator
        {"17.03.2008  ", 0},
        {" 17.03.2008", 0},
        {"31.02.2008", 0},
        {"29.02.2008", Day(2008, 2, 29)},
        {"29.02.2007", 0},
        {"17.03", Day(2008, 3, 17)},  // the current year fills in
        {"17.03.", Day(2008, 3, 17)},
        {"17.03.08", Day(2008, 3, 17)},
        {"17.03.75", Day(1975, 3, 17)},
        {"17.03.57", Day(2057, 3, 17)},
        {"17.03.58", Day(1958, 3, 17)},
        {"17.03.2008.1", 0},
        {"17..03.2008", 0},
        {"17", 0},
        {"", 0},
        {"tarih", 0},
        {"17.03.20080", 0},
        {"00.03.2008", 0},
        {"17.13.2008", 0},
    };
    for (const Case& c : cases) {
        // The current year is passed in, so the results don't depend on the clock.
        EXPECT_EQ(TextToDate(c.text, 2008), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextToDate, DayZeroIsThirtiethOfDecember1899) {
    EXPECT_EQ(Day(1899, 12, 30), 0);
    EXPECT_EQ(Day(2008, 3, 17), 39524);
    const CivilDate back = CivilFromDays(39524);
    EXPECT_EQ(back.year, 2008);
    EXPECT_EQ(back.month, 3);
    EXPECT_EQ(back.day, 17);
}

// Dots are dropped and the comma is the decimal sign, so "1.5" is 15 and "1.234,56" is 1234.56. A
// minus sign is lost, and a second comma gives 0.
TEST(TextToAmount, KeepsDigitsAndTheDecimalComma) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"1.234,56", 1234.56}, {"12,50 TL", 12.5}, {"-5,00", 5},  {"%20", 20},
        {"1,2,3", 0},          {"", 0},            {"1.5", 15},   {"  7,25\t", 7.25},
        {",", 0},              {",5", 0.5},        {"TL", 0},     {"1.000.000,01", 1000000.01},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextToAmount(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Dotted i becomes İ and dotless ı becomes I, unlike in English. Letters such as â and é stay as
// they are.
TEST(TurkishUpperCase, MapsEachByteOnItsOwn) {
    struct Case {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"istanbul", "İSTANBUL"}, {"ışık", "IŞIK"}, {"çöğüş", "ÇÖĞÜŞ"},
        {"âb1-", "âB1-"},         {"", ""},         {"ÇAĞRI éî û", "ÇAĞRI éî û"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TurkishUpperCase(Cp(c.utf8)), Cp(c.expected)) << c.utf8;
    }
    EXPECT_EQ(static_cast<unsigned char>(TurkishUpperCase("istanbul")[0]), 0xDD);
}

// Kinds 0 to 3 have the code kind + 1; the other kinds tested share one name and code 0.
TEST(PrescriptionKind, NamesAndInstitutionCodes) {
    struct Case {
        PrescriptionKind kind;
        const char* name;
        int code;
    } cases[] = {
        {0, "SSK Reçetesi", 1},        {1, "Bağ-Kur Reçetesi", 2}, {2, "TSK Reçetesi", 3},
        {3, "İş Bankası Reçetesi", 4}, {4, "Tanımsız Reçete", 0},  {7, "Tanımsız Reçete", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrescriptionKindName(c.kind), Cp(c.name)) << int(c.kind);
        EXPECT_EQ(PrescriptionKindCode(c.kind), c.code) << int(c.kind);
    }
}

TEST(TextCodec, TurkishLettersRoundTripAndMissingOnesBecomeQuestionMarks) {
    const std::string turkish = "ĞÜŞİÖÇğüşıöç €";
    const std::string cp = Utf8ToCp1254(turkish);
    // Twelve letters, a blank and the euro sign take one byte each.
    EXPECT_EQ(cp.size(), 14u);
    EXPECT_EQ(static_cast<unsigned char>(cp[3]), 0xDD);  // İ
    EXPECT_EQ(Cp1254ToUtf8(cp), turkish);
    EXPECT_EQ(Utf8ToCp1254("a中b"), "a?b");
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    EXPECT_EQ(Utf8ToCp1254("a\xFF" "b"), "a?b");  // not UTF-8 at all
}

}  // namespace
