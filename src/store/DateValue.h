#pragma once

namespace kavlora {

/// The program's date value: days since 30 December 1899 (day 0), the time of
/// day as the fraction.
using DateValue = double;

struct CivilDate {
    int year;
    int month;  ///< 1..12
    int day;    ///< 1..31
};

/// Days since 30 December 1899 of a calendar date (no range check).
long DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(long days);
bool IsValidCivilDate(const CivilDate& date);

}  // namespace kavlora
