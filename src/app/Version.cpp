/*
 * Joins the warning from pieces: those with Turkish letters go through Cp, while digits and plain
 * ASCII literals have the same bytes in code page 1254 and are appended directly.
 */
#include "Version.h"

#include "Conversions.h"

namespace kavlora {

std::string VersionMismatchText(std::int64_t databaseVersion) {
    return Cp("Dikkat !! \rÇalışmakta Olduğunuz Database (Ver : ") + std::to_string(databaseVersion) +
           ") ile" + "\r" + Cp("Exe'nin Çalışabileceği Database Versiyonu (Ver : ") +
           std::to_string(kRequiredDatabaseVersion) + Cp(") Farklı") + "\r" +
           Cp("Çalışan Exe'nin Versiyonu : ") + kProgramVersion + "\r" +
           Cp("Lütfen Destek Aldığınız Zentrivo Bayisini Arayınız");
}

}  // namespace kavlora
