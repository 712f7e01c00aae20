#pragma once

// The locales a program of ours may start under: the Turkish one of every
// pharmacy desktop (set as LANG or as LC_ALL), the Azeri one with the same
// case rule for "i", and what a service, a terminal or a bare account gives.
// A locale that is not installed leaves the C library at "C".

#include <locale.h>
#include <ostream>
#include <string>

namespace kavlora::testing {

struct LocaleCase {
    const char* name;
    const char* lang;   ///< LANG, or nullptr for unset
    const char* lcAll;  ///< LC_ALL, or nullptr for unset
};

inline constexpr LocaleCase kLocaleCases[] = {
    {"TurkishLang", "tr_TR.UTF-8", nullptr},
    {"TurkishAll", "C.UTF-8", "tr_TR.UTF-8"},
    {"Azeri", "az_AZ.UTF-8", nullptr},
    {"CUtf8", "C.UTF-8", nullptr},
    {"C", "C", nullptr},
    {"Unset", nullptr, nullptr},
    {"NotInstalled", "xx_YY.UTF-8", nullptr},
};

/// The locale variables a case replaces; every other LC_* is left unset too.
inline constexpr const char* kLocaleVariables[] = {
    "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LC_MONETARY"};

/// Starts a Firebird tool (isql-fb) as Debian installs it: under the Turkish
/// locale its configuration parser needs C.UTF-8 character classes.
inline constexpr const char* kFirebirdToolLocale = "env -u LC_ALL LC_CTYPE=C.UTF-8 ";

/// Starts a Firebird tool the way the README tells pharmacies to beside
/// Kavlora. On Debian 13 `isql-fb` and `gfix` are a wrapper that puts its own
/// folder in FIREBIRD; the programs behind it come first in PATH (for a
/// shell; the folder is missing on Debian 12).
inline constexpr const char* kFirebirdToolEnv =
    "PATH=/usr/lib/firebird/3.0/bin:$PATH env -u LC_ALL LC_CTYPE=C.UTF-8 ";

/// `env` arguments that start a command under the case's locale.
inline std::string LocaleEnvArguments(const LocaleCase& locale) {
    std::string arguments;
    for (const char* variable : kLocaleVariables) arguments += std::string("-u ") + variable + " ";
    if (locale.lang) arguments += std::string("LANG=") + locale.lang + " ";
    if (locale.lcAll) arguments += std::string("LC_ALL=") + locale.lcAll + " ";
    return arguments;
}

/// Whether the locales the cases name as installed are there: without them a
/// Turkish case would silently run as "C". scripts/install-deps.sh makes them.
inline bool TurkishLocalesInstalled() {
    for (const char* name : {"tr_TR.UTF-8", "az_AZ.UTF-8"}) {
        locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
        if (!locale) return false;
        freelocale(locale);
    }
    return true;
}

inline void PrintTo(const LocaleCase& locale, std::ostream* out) { *out << locale.name; }

}  // namespace kavlora::testing
