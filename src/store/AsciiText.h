#pragma once

// ASCII-only text helpers for HTML names, charset labels and SQL words. Bytes
// above 127 pass unchanged, and "i" pairs with "I" whatever the locale.

#include <algorithm>
#include <string>
#include <string_view>

namespace kavlora {

/// The characters HTML counts as whitespace.
inline constexpr std::string_view kHtmlWhitespace = " \t\n\f\r";

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool IsAsciiLetter(char c) { return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'; }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

/// `text` with ASCII letters in lower case.
inline std::string AsciiLowered(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), AsciiLower);
    return lowered;
}

/// True when `a` and `b` differ at most in the case of ASCII letters.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

/// `text` without leading and trailing HTML whitespace.
inline std::string_view TrimHtmlWhitespace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kHtmlWhitespace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kHtmlWhitespace) - first + 1);
}

}  // namespace kavlora
