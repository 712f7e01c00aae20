/*
 * Turns page text into dates and money amounts, upper-cases code page 1254 text and maps
 * prescription kinds to names and codes. Both parsers answer unreadable text with 0 instead of
 * throwing, so a caller cannot tell a failed amount from a real zero. The one-argument TextToDate
 * takes the year from the local clock and hands over to the two-argument one, whose result depends
 * on its arguments alone.
 */
#include "Conversions.h"

#include <charconv>
#include <ctime>
#include <vector>

#include "TextCodec.h"

namespace kavlora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

}  // namespace

std::string Cp(const char* utf8) { return Utf8ToCp1254(utf8); }

DateValue TextToDate(const std::string& text) { return TextToDate(text, CurrentYear()); }

DateValue TextToDate(const std::string& text, int currentYear) {
    // Shape: number sep number [sep number] [sep], where every non-digit is a
    // separator; numbers of more than four digits do not fit a date.
    struct Number {
        int value;
        std::size_t digits;
    };
    std::vector<Number> numbers;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // One pass per number. Two separators in a row fail, because the second is met where a digit
    // must stand: "5..3" gives 0.
    while (i < n) {
        if (!IsDigit(text[i])) return 0;
        Number number{0, 0};
        while (i < n && IsDigit(text[i])) {
            if (++number.digits > 4) return 0;
            number.value = number.value * 10 + (text[i] - '0');
            ++i;
        }
        numbers.push_back(number);
        if (i < n) ++i;  // the separator
        // A separator may end the text, so "5.3." reads like "5.3".
        if (i == n) break;
        if (numbers.size() == 3) return 0;  // something after the year's separator
    }
    if (numbers.size() < 2) return 0;
    CivilDate date{currentYear, numbers[1].value, numbers[0].value};
    if (numbers.size() == 3) {
        date.year = numbers[2].value;
        if (numbers[2].digits <= 2) {
            // A two-digit year falls in the hundred years starting 50 years back. With currentYear
            // 2024 the window is 1974 to 2073: 74 becomes 1974, while 73 first becomes 1973 and
            // then moves to 2073.
            const int windowStart = currentYear - 50;
            date.year += windowStart / 100 * 100;
            if (date.year < windowStart) date.year += 100;
        }
    }
    if (date.year < 1 || !IsValidCivilDate(date)) return 0;
    return static_cast<DateValue>(DaysFromCivil(date));
}

double TextToAmount(const std::string& text) {
    // Blanks and control characters around the text need no trimming first:
    // only digits and commas are kept.
    std::string number;
    int commas = 0;
    bool digits = false;
    for (char c : text) {
        if (IsDigit(c)) {
            number += c;
            digits = true;
        } else if (c == ',') {
            number += '.';
            ++commas;
        }
    }
    // "1.234,56 TL" has become "1234.56" here. Two commas leave the decimal place undecided.
    if (!digits || commas > 1) return 0;
    double value = 0;
    // from_chars ignores the locale, so the '.' put in for the comma is the decimal point on every
    // system.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc() && result.ptr == number.data() + number.size() ? value : 0;
}

std::string TurkishUpperCase(const std::string& text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        unsigned char upper = byte;
        // Must come before the a to z range, which would turn i into the dotless I (0x49).
        if (byte == 0x69) {
            upper = 0xDD;  // i → İ
        } else if (byte >= 0x61 && byte <= 0x7A) {
            upper = byte - 0x20;
        } else {
            switch (byte) {
                case 0xFD: upper = 0x49; break;  // ı → I
                case 0xE7: upper = 0xC7; break;  // ç
                case 0xF0: upper = 0xD0; break;  // ğ
                case 0xF6: upper = 0xD6; break;  // ö
                case 0xFE: upper = 0xDE; break;  // ş
                case 0xFC: upper = 0xDC; break;  // ü
                default: break;
            }
        }
        c = static_cast<char>(upper);
    }
    return out;
}

std::string PrescriptionKindName(PrescriptionKind kind) {
    switch (kind) {
        case 0: return Cp("SSK Reçetesi");
        case 1: return Cp("Bağ-Kur Reçetesi");
        case 2: return Cp("TSK Reçetesi");
        case 3: return Cp("İş Bankası Reçetesi");
        default: return Cp("Tanımsız Reçete");
    }
}

// The kind is unsigned, so the upper bound is the whole check.
int PrescriptionKindCode(PrescriptionKind kind) { return kind <= 3 ? kind + 1 : 0; }

}  // namespace kavlora
