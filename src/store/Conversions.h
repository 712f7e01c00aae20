#pragma once

#include <string>

#include "DateValue.h"

namespace kavlora {

/// The institution whose prescriptions a window handles: 0 SSK, 1 Bağ-Kur,
/// 2 TSK, 3 İş Bankası.
using PrescriptionKind = unsigned char;

/// Day.month[.year] read from a page; every non-digit counts as the
/// separator. Gives 0 (30 December 1899) when the text is not such a date.
/// currentYear fills a missing year and centres two-digit years.
DateValue TextToDate(const std::string& text, int currentYear);
DateValue TextToDate(const std::string& text);

/// A money text such as "1.234,56 TL": digits and the decimal comma count,
/// everything else is dropped. Gives 0 when nothing readable is left.
double TextToAmount(const std::string& text);

/// Turkish upper case of code page 1254 text, byte by byte (i → İ, ı → I).
std::string TurkishUpperCase(const std::string& text);

/// Display name of a kind, code page 1254 ("SSK Reçetesi"; "Tanımsız Reçete" when unknown).
std::string PrescriptionKindName(PrescriptionKind kind);
/// The KURUM code of a kind: 1..4, 0 when unknown.
int PrescriptionKindCode(PrescriptionKind kind);

/// Code page 1254 bytes of a UTF-8 literal; for the program's own texts.
std::string Cp(const char* utf8);

}  // namespace kavlora
