/*
 * Converts a table of texts to code page 1254 bytes and, for rows marked as reversible, back to Qt
 * strings. Expected bytes are written as hex escapes, so the check does not lean on the converter
 * itself. A character the code page lacks becomes one question mark, which cannot be turned back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "QtText.h"

using kavlora::FromQString;
using kavlora::ToQString;

namespace {

struct TextCase {
    const char* name;
    const char* utf8;
    std::string cp1254;
    bool roundTrip;  // false when code page 1254 lacks a character
};

// Names the case in test listings.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class QtTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(QtTextTest, ConvertsBetweenQtAndCodePage1254) {
    const TextCase& c = GetParam();
    const QString text = QString::fromUtf8(c.utf8);
    EXPECT_EQ(FromQString(text), c.cp1254);
    if (c.roundTrip) {
        EXPECT_EQ(ToQString(c.cp1254), text);
    }
}

// "Re\xE7" "ete" is split because a hex escape swallows every hex digit after it, and e is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtTextTest,
    ::testing::Values(TextCase{"Empty", "", "", true},
                      TextCase{"Ascii", "Kavlora (1.8)", "Kavlora (1.8)", true},
                      TextCase{"DottedAndDotlessI", "İğneada Şişli", "\xDD\xF0neada \xDEi\xFEli", true},
                      TextCase{"OtherTurkishLetters", "ÇÖÜçöüı", "\xC7\xD6\xDC\xE7\xF6\xFC\xFD", true},
                      TextCase{"LineBreaks", "Reçete\r\n", "Re\xE7" "ete\r\n", true},
                      TextCase{"Euro", "€ 5", "\x80 5", true},
                      TextCase{"NotInTheCodePage", "ā雪", "??", false}));

}  // namespace
