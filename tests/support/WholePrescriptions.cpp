/*
 * Checks stored prescriptions against the number of lines their pages had and returns the
 * mismatches as text. The first pass counts the lines of the prescriptions with SIL = 'H' on one
 * connection; the second looks for lines whose prescription is missing, each query on a connection
 * of its own. Only a find in the second pass adds the counter and the report of gfix.
 */
#include "WholePrescriptions.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TempDatabase.h"

namespace kavlora::testing {
namespace {

std::string EngineCheck(const std::string& database) {
    const std::string output = database + ".gfix.txt";
    // Output and errors go to a file beside the database because std::system() returns only a
    // status. That status is printed raw, so exit code 1 reads as 256. With -n gfix reports damage
    // without repairing it, which keeps the evidence.
    const int status = std::system((FirebirdToolVariables(database) + "gfix -v -full -n -user SYSDBA '" + database +
                                    "' >'" + output + "' 2>&1")
                                       .c_str());
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return "gfix -v -full (status " + std::to_string(status) + "): " + text.str();
}

}  // namespace

std::string WholePrescriptionProblems(const ConnectionParams& params,
                                      const std::map<std::string, std::size_t>& linesOfPage) {
    std::string problems;
    {
        // The block ends this connection before gfix runs, since validation needs the database to
        // itself.
        Database db;
        db.open(params);
        Transaction transaction(db);
        transaction.start();
        Query stored(db, transaction);
        // COUNT(H.RECID) skips nulls, so a prescription that lost all its lines comes out of the
        // LEFT JOIN with 0; an inner join would hide it.
        stored.setSql("SELECT R.KAYNO, R.ISLEMNO, COUNT(H.RECID) FROM RECETE R LEFT JOIN RECHAR H ON H.RECID = R.KAYNO "
                      "WHERE R.SIL = 'H' GROUP BY R.KAYNO, R.ISLEMNO");
        for (stored.open(); !stored.eof(); stored.next()) {
            const std::string number = stored.asText(std::size_t{1});
            const auto page = linesOfPage.find(number);
            const auto lines = static_cast<std::size_t>(stored.asInteger(std::size_t{2}));
            if (page == linesOfPage.end() || page->second != lines)
                problems += "KAYNO " + stored.asText(std::size_t{0}) + " (" + number + ") stored with " +
                            std::to_string(lines) + " lines\n";
        }
    }
    bool lonely = false;
    for (const std::string& id : FirstColumn(params, "SELECT DISTINCT H.RECID FROM RECHAR H "
                                                     "WHERE NOT EXISTS (SELECT 1 FROM RECETE R WHERE R.KAYNO = H.RECID)")) {
        // No index on KAYNO can serve KAYNO + 0, so this reads the table itself: 1 means the row
        // is there and the index missed it, 0 that the row is gone.
        const auto scanned = FirstRow(params, "SELECT COUNT(*) FROM RECETE WHERE KAYNO + 0 = " + id);
        problems += "lines of RECID " + id + " without their prescription; a scan of RECETE finds " + scanned[0] +
                    " row(s) with that KAYNO\n";
        lonely = true;
    }
    if (lonely) {
        // GEN_ID with a step of 0 reads the counter without moving it.
        problems += "counter " + FirstRow(params, "SELECT GEN_ID(RECETE, 0) FROM RDB$DATABASE")[0] + "\n" +
                    EngineCheck(params.databaseName);
    }
    return problems;
}

}  // namespace kavlora::testing
