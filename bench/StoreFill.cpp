/*
 * Fills a store with generated rows by having the engine multiply them out of constants, so no row
 * values pass through the client. The RECETE rows go in first, because the RECHAR statements then
 * select from them.
 */
#include "StoreFill.h"

#include <stdexcept>
#include <string>

namespace kavlora::bench {

void FillStore(Database& database, int count) {
    // The cross join tops out at 999 * 1000 + 999 = 999999, so a larger count would silently store
    // too few rows.
    if (count > 1000000) throw std::invalid_argument("the fill makes at most a million prescriptions");
    Transaction transaction(database);
    transaction.start();
    Query fill(database, transaction);
    // Numbers 0..count-1 from two counts of 0..999 (recursion stops at 1024).
    const std::string numbers =
        "WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 999), "
        "S (I) AS (SELECT A.N * 1000 + B.N FROM R A CROSS JOIN R B WHERE A.N * 1000 + B.N < " +
        std::to_string(count) + ") ";
    // I = 0 gives KAYNO 1 and KARNENO 100000; NETTUTAR is 1234.5 - 12.25 - 3.5.
    fill.setSql(
        "INSERT INTO RECETE (KAYNO, KURUM, RECTAR, ALISTAR, SICILNO, KARNENO, YAKKOD, SAGKURKOD, TESHIS, "
        "DOKDIPNO, DOKTORADSOYAD, ISLEMNO, HASTAADSOYAD, RECTUTAR, HKPTUTAR, ISKTUTAR, NETTUTAR, AKTAR, SIL) " +
        numbers +
        "SELECT I + 1, 1, '17.03.2008', '18.03.2008', '1234567890', 100000 + I, 'K', 'DEVLET HST', 'GRIP', "
        "'12345', 'DR AHMET YILMAZ', 'A' || I, 'HASTA ' || I, 1234.5, 12.25, 3.5, 1218.75, 'H', 'H' FROM S");
    fill.execSql();
    for (const char* line :
         {"1, '8699514010018', 'ILAC BIR', 1, 10.5, 10.5, 2, 1, 20", "2, '8699514010025', 'ILAC IKI', 2, 5.25, 10.5, 3, 1, 0"}) {
        // With no WHERE, rows already in RECETE would get these lines too.
        fill.setSql(std::string("INSERT INTO RECHAR (RECID, SIRA, BARKOD, STOKADI, MIKTAR, FIYAT, TUTAR, KADET, DOZU, "
                                "HKPORAN) SELECT KAYNO, ") + line + " FROM RECETE");
        fill.execSql();
    }
    transaction.commit();
}


}  // namespace kavlora::bench
