/*
 * Converts between calendar dates and whole-day counts from 30 December 1899 by way of a
 * 1970-based count, and checks dates separately, since neither conversion rejects an impossible
 * one.
 */
#include "DateValue.h"

namespace kavlora {
namespace {

// Days from 1 January 1970 (proleptic Gregorian), H. Hinnant's algorithm.
long DaysFromEpoch1970(long y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day comes last and
    // shifts no later month.
    y -= m <= 2;
    // The 399 makes truncating division round down for negative years: -1 gives era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

constexpr long kDay0From1970 = -25569;  // 30 December 1899

}  // namespace

long DaysFromCivil(const CivilDate& date) {
    return DaysFromEpoch1970(date.year, static_cast<unsigned>(date.month),
                             static_cast<unsigned>(date.day)) -
           kDay0From1970;
}

CivilDate CivilFromDays(long days) {
    long z = days + kDay0From1970 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days come out before the division: on an era's last day 146096 - 100 + 4 - 1 = 145999,
    // which gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsValidCivilDate(const CivilDate& date) {
    // Must come first, as the month indexes kDays below.
    if (date.month < 1 || date.month > 12 || date.day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int last = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= last;
}

}  // namespace kavlora
